#pragma once
// The P2P relay host: every P2P device is checked, stored and connected through it, so its user
// name and password go there. /P2P/HOST of TarvexConfig.ini in the working directory names it;
// when that is empty or missing, P2P/HOST of the shipped TarvexDefaults.ini, which names this
// machine. Read afresh at every call: an operator may change the file while the console runs.

#include "ctarvexdefaults.h"

#include <QString>

QString p2pRelayHost(const QString &configPath = QStringLiteral("TarvexConfig.ini"),
    const QString &defaultsPath = CTarvexDefaults::programFolderPath());
