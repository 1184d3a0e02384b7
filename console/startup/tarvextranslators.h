#pragma once
// The console's four translators for one language: Qt's own texts ("qt_") and the console's
// ("m_", "o_", "vw_"), from "<program folder>/translation/Management/<prefix><language>.qm".
// Qt's translator is installed only when its file loaded; the console's three are installed
// whether or not theirs did. The destructor removes and destroys them, the last created first.

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QTranslator;

class TarvexTranslators
{
public:
    TarvexTranslators(const QString &programFolder, const QString &language);
    ~TarvexTranslators();
    TarvexTranslators(const TarvexTranslators &) = delete;
    TarvexTranslators &operator=(const TarvexTranslators &) = delete;

    // The prefixes of the installed translators, in the order they were installed.
    const QStringList &installed() const { return m_installed; }

private:
    std::array<std::unique_ptr<QTranslator>, 4> m_translators;
    QStringList m_installed;
};
