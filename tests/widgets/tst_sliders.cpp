#include "testmain.h"

#include <QObject>

class Testsliders : public QObject
{
    Q_OBJECT
};

ORVANE_TEST_MAIN(Testsliders)
#include "tst_sliders.moc"
