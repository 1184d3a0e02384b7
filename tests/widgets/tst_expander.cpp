#include "testmain.h"

#include <QObject>

class Testexpander : public QObject
{
    Q_OBJECT
};

ORVANE_TEST_MAIN(Testexpander)
#include "tst_expander.moc"
