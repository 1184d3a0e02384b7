// The wizards' header page: two styled strips and the two texts exactly as given.

#include "core/ctextinfo.h"
#include "testmain.h"

#include <QLabel>

class TestCTextInfo : public QObject
{
    Q_OBJECT

private slots:
    void stripsAndTextsAsGiven_data();
    void stripsAndTextsAsGiven();
};

void TestCTextInfo::stripsAndTextsAsGiven_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    QTest::newRow("rich texts") << "<p><span style=\"font-weight:bold;\">Title</p>"
                                << "<p>First line<br>\t\tsecond line.</p>";
    QTest::newRow("empty texts") << ""
                                 << "";
}

void TestCTextInfo::stripsAndTextsAsGiven()
{
    QFETCH(QString, title);
    QFETCH(QString, description);

    CTextInfo page(title, description);
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto *side = page.findChild<QLabel *>(QStringLiteral("vflb1"));
    auto *middle = page.findChild<QLabel *>(QStringLiteral("vflb4"));
    QVERIFY(side && middle);
    QVERIFY(side->text().isEmpty() && middle->text().isEmpty());
    // The side strip runs down the left edge; the middle strip lies between the two texts.
    QCOMPARE(side->x(), 0);

    QStringList texts;
    QList<QLabel *> textLabels;
    for (QLabel *label : page.findChildren<QLabel *>()) {
        if (label != side && label != middle) {
            texts << label->text();
            textLabels << label;
        }
    }
    QCOMPARE(texts, (QStringList { title, description }));
    QVERIFY(textLabels[0]->y() < middle->y() && middle->y() < textLabels[1]->y());
    // The texts stay at the top of a page taller than they are.
    QVERIFY(textLabels[1]->geometry().bottom() < page.height() / 2);
}

ORVANE_TEST_MAIN(TestCTextInfo)
#include "tst_ctextinfo.moc"
