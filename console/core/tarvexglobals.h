#pragma once
// Constants and small helpers that the whole console shares.

#include <QCoreApplication>
#include <QString>

namespace Tarvex {

// The console's version: shown by the About box and part of every crash-dump name.
inline constexpr const char Version[] = "6.1.29.4";

// Exit code of the event loop that asks start-up to start the console again ("Restart").
inline constexpr int RestartExitCode = 773;

// A file of the program folder: skins, translations and the help page live beside the program.
// `relative` starts with a slash, as in "/Skin/Management/tree/1.png".
inline QString programFile(const QString &relative)
{
    return QCoreApplication::applicationDirPath() + relative;
}

} // namespace Tarvex
