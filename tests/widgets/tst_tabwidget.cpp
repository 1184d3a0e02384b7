#include "testmain.h"

#include <QObject>

class Testtabwidget : public QObject
{
    Q_OBJECT
};

ORVANE_TEST_MAIN(Testtabwidget)
#include "tst_tabwidget.moc"
