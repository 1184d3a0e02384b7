#pragma once
// The data-access layer's log category: its warnings reach the program's message handler (and
// with it the program's log file) under "orvane.ferrowin". No message carries a password.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFerrowin)
