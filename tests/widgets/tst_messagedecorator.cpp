// The message badge on a decorated widget: when the badge shows and what it says, where the
// decorated widget and the badge sit after a resize, how the badge is painted, and a decorator
// without a widget to decorate.

#include "messagedecorator.h"
#include "messageiconwidget.h"
#include "screenshot.h"
#include "testmain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
MessageIconWidget *badgeOf(MessageDecorator *decorator)
{
    return decorator->findChild<MessageIconWidget *>();
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isWhitish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

// The corners outside the badge's disc show the background.
bool onDisc(int x, int y)
{
    const int dx = 2 * x + 1 - 16;
    const int dy = 2 * y + 1 - 16;
    return dx * dx + dy * dy < 14 * 14;
}

int whitishPixelsOnDisc(const QImage &image, int fromX = 0, int toX = 16)
{
    int count = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = fromX; x < toX; ++x)
            count += onDisc(x, y) && isWhitish(image.pixel(x, y));
    }
    return count;
}

// A badge alone, painted the way it would show the given text.
QImage badgeImage(const QString &text)
{
    MessageIconWidget badge;
    badge.setFixedSize(16, 16);
    badge.setMessage(text);
    return badge.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestMessageDecorator : public QObject
{
    Q_OBJECT

private slots:
    void visibility_data();
    void visibility();
    void layoutOnResize_data();
    void layoutOnResize();
    void badgePainting();
    void nullDecoratedWidget();
    void decoratedWidgetDeleted();
    void screenshot();
};

void TestMessageDecorator::visibility_data()
{
    // Operations: "n<count>" setMessage(int), "t<text>" setMessage(QString), "show0"/"show1"
    // showMessage, "valid0"/"valid1" setMessageValid.
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");

    QTest::newRow("new") << QStringList() << false << QString();
    QTest::newRow("count 3") << QStringList { "n3" } << true << "3";
    QTest::newRow("count 0") << QStringList { "n3", "n0" } << false << "0";
    QTest::newRow("count -2") << QStringList { "n3", "n-2" } << false << "-2";
    QTest::newRow("count 12") << QStringList { "n12" } << true << "12";
    QTest::newRow("text") << QStringList { "t!" } << true << "!";
    QTest::newRow("empty text") << QStringList { "n3", "t" } << false << QString();
    QTest::newRow("empty text, valid") << QStringList { "t", "valid1" } << true << QString();
    QTest::newRow("valid alone") << QStringList { "valid1" } << true << QString();
    QTest::newRow("invalid") << QStringList { "n3", "valid0" } << false << "3";
    QTest::newRow("not shown") << QStringList { "show0", "n3" } << false << "3";
    QTest::newRow("hidden after") << QStringList { "n3", "show0" } << false << "3";
    QTest::newRow("shown again") << QStringList { "n3", "show0", "show1" } << true << "3";
    QTest::newRow("shown, no message") << QStringList { "show0", "show1" } << false << QString();
    QTest::newRow("shown, count 0") << QStringList { "show0", "n0", "show1" } << false << "0";
}

void TestMessageDecorator::visibility()
{
    QFETCH(QStringList, operations);
    QFETCH(bool, visible);
    QFETCH(QString, text);

    MessageDecorator decorator(new QPushButton(QStringLiteral("Alarms")));
    decorator.resize(100, 40);
    decorator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&decorator));
    for (const QString &operation : operations) {
        if (operation.startsWith(QLatin1Char('n')))
            decorator.setMessage(operation.mid(1).toInt());
        else if (operation.startsWith(QLatin1Char('t')))
            decorator.setMessage(operation.mid(1));
        else if (operation.startsWith(QLatin1String("show")))
            decorator.showMessage(operation.endsWith(QLatin1Char('1')));
        else
            decorator.setMessageValid(operation.endsWith(QLatin1Char('1')));
    }

    MessageIconWidget *badge = badgeOf(&decorator);
    QCOMPARE(badge->isVisible(), visible);
    QCOMPARE(isRed(decorator.grab().toImage().pixel(100 - 16 + 3, 8)), visible);
    // What the badge says, compared with a badge given that text.
    QCOMPARE(badge->grab().toImage().convertToFormat(QImage::Format_RGB32), badgeImage(text));
}

void TestMessageDecorator::layoutOnResize_data()
{
    QTest::addColumn<QSize>("decoratorSize");
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QPoint>("widgetPos");

    QTest::newRow("wider") << QSize(100, 60) << QSize(40, 20) << QPoint(30, 20);
    QTest::newRow("odd halves") << QSize(101, 61) << QSize(40, 20) << QPoint(30, 20);
    QTest::newRow("same size") << QSize(60, 30) << QSize(60, 30) << QPoint(0, 0);
    QTest::newRow("smaller") << QSize(30, 20) << QSize(60, 30) << QPoint(-15, -5);
}

void TestMessageDecorator::layoutOnResize()
{
    QFETCH(QSize, decoratorSize);
    QFETCH(QSize, widgetSize);
    QFETCH(QPoint, widgetPos);

    auto *button = new QPushButton(QStringLiteral("Alarms"));
    button->resize(widgetSize);
    MessageDecorator decorator(button);
    QCOMPARE(decorator.decoratedObject(), button);
    QCOMPARE(button->parentWidget(), &decorator);
    decorator.setMessage(3);
    decorator.resize(decoratorSize);
    decorator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&decorator));

    QCOMPARE(button->size(), widgetSize); // never resized
    QCOMPARE(button->pos(), widgetPos);
    QCOMPARE(badgeOf(&decorator)->geometry(), QRect(decoratorSize.width() - 16, 0, 16, 16));
    // The badge lies above the decorated widget.
    if (widgetPos == QPoint(0, 0)) {
        QCOMPARE(decorator.childAt(decoratorSize.width() - 8, 8), badgeOf(&decorator));
    }
}

void TestMessageDecorator::badgePainting()
{
    const QImage empty = badgeImage(QString());
    QVERIFY(isRed(empty.pixel(8, 8)));
    QVERIFY(isRed(empty.pixel(8, 1)));
    QVERIFY(!isRed(empty.pixel(0, 0))); // a disc, not a square
    QVERIFY(!isRed(empty.pixel(15, 15)));
    QCOMPARE(whitishPixelsOnDisc(empty), 0);

    // White text from (6, 1): nothing of it left of x = 6.
    const QImage three = badgeImage(QStringLiteral("3"));
    QVERIFY(whitishPixelsOnDisc(three) > 4);
    QCOMPARE(whitishPixelsOnDisc(three, 0, 6), 0);
    QVERIFY(isRed(three.pixel(3, 8)));
}

// A null widget would be reparented and, on every resize, measured and moved.
void TestMessageDecorator::nullDecoratedWidget()
{
    QTest::ignoreMessage(
        QtWarningMsg, "MessageDecorator: null decorated widget; only the badge is shown");
    MessageDecorator decorator(nullptr);
    QVERIFY(!decorator.decoratedObject());
    decorator.setMessage(3);
    decorator.resize(50, 30);
    decorator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&decorator));
    QVERIFY(badgeOf(&decorator)->isVisible());
    QCOMPARE(badgeOf(&decorator)->geometry(), QRect(34, 0, 16, 16));
    decorator.resize(80, 30);
    QCOMPARE(badgeOf(&decorator)->geometry(), QRect(64, 0, 16, 16));
    QVERIFY(isRed(decorator.grab().toImage().pixel(72, 8)));
}

// The decorated widget is a child its owner may still delete; the next resize must not touch it.
void TestMessageDecorator::decoratedWidgetDeleted()
{
    auto *button = new QPushButton(QStringLiteral("Alarms"));
    MessageDecorator decorator(button);
    decorator.setMessage(1);
    decorator.resize(60, 30);
    decorator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&decorator));
    delete button;
    QVERIFY(!decorator.decoratedObject());
    decorator.resize(90, 40);
    QCOMPARE(badgeOf(&decorator)->geometry(), QRect(74, 0, 16, 16));
}

// A badge showing "3" on a button, under the gallery's style sheet, for a person to look at.
void TestMessageDecorator::screenshot()
{
    QFile sheet(QFINDTESTDATA("gallery.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    auto *button = new QPushButton(QStringLiteral("Alarms"));
    button->resize(80, 28);
    MessageDecorator decorator(button);
    decorator.setMessage(3);
    decorator.resize(100, 40);
    decorator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&decorator));
    const QString path
        = TestSupport::screenshot(&decorator, QStringLiteral("messagedecorator.png"));
    QVERIFY(!QImage(path).isNull());

    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestMessageDecorator)
#include "tst_messagedecorator.moc"
