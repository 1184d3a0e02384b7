// The left bar's item delegates: row heights, the name editor's limits, and the camera tree's
// hand-painted rows (colours from the style sheet, the skin's branch arrows) painted into images.

#include "listitemdelegate.h"
#include "testmain.h"
#include "treeitemdelegate.h"

#include <pvaccess.h>
#include <skinmgr.h>

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTest>

namespace {

// These colours repeat the hex values in ColourSheet, for example 16, 32, 48 is #102030 and 250,
// 200, 10 is #fac80a. Change both together, or the pixel checks look for colours that are never
// painted.
const QColor Background(16, 32, 48);
const QColor HoverBackground(40, 90, 140);
const QColor Text(250, 200, 10);
const QColor SelectedText(10, 240, 120);
const QColor Border(200, 30, 30);

// A qproperty- entry sets a Qt property on the widget the selector matches, here by object name.
// The names must therefore equal the properties of the delegate's colours widget, which
// coloursStartInvalid lists.
const char *const ColourSheet = "#treeItemDelegateColors {"
                                " qproperty-itemBkColor: #102030;"
                                " qproperty-itemHoverBkColor: #285a8c;"
                                " qproperty-textColor: #fac80a;"
                                " qproperty-selectTextColor: #0af078;"
                                " qproperty-itemBorderColor: #c81e1e; }";

// Row geometry of the paint cases: an option rectangle indented 40 pixels (the tree's branch
// area lies left of it) in a page 240 wide.
const QRect RowRect(40, 0, 200, 25);
// Covers x 20 to 33 and y 5 to 19, so it starts 20 pixels left of RowRect and lies wholly in the
// branch area.
const QRect ArrowCell(20, 5, 14, 15);

// Counts exact matches only, so the blended pixels at smoothed glyph edges are left out. QRect's
// right and bottom are the last coordinates inside the rectangle, hence the <= in both loops. The
// area must lie within the image.
int countPixels(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

} // namespace

// The paint tests share paintRow: it renders one row into an image, and the tests compare pixels
// there with the colours of the style sheet and with the skin's arrow. The other tests call the
// delegates directly.
class TestLeftBarDelegates : public QObject
{
    Q_OBJECT

private slots:
    void sizeHintsAre25High();
    void editorAcceptsOneTo21Characters_data();
    void editorAcceptsOneTo21Characters();
    void editorStartsWithTheDisplayText();
    void coloursStartInvalid();
    void treeDelegateWithoutParentWidget();
    void rowColoursFollowTheState_data();
    void rowColoursFollowTheState();
    void arrowOnlyForRowsWithChildren_data();
    void arrowOnlyForRowsWithChildren();

private:
    QImage paintRow(QStyle::State state, const QString &text);
};

// Paints a single row without showing a window. The page carries the style sheet and is the
// delegate's parent, which is how the colours reach the delegate's colours widget. The given state
// is added to State_Enabled, so State_None means a plain enabled row.
QImage TestLeftBarDelegates::paintRow(QStyle::State state, const QString &text)
{
    QWidget page;
    page.setStyleSheet(QString::fromLatin1(ColourSheet));
    page.resize(240, 100);
    TreeItemDelegate delegate(&page);

    QStandardItemModel model;
    model.appendRow(new QStandardItem(text));

    QStyleOptionViewItem option;
    option.rect = RowRect;
    option.state = QStyle::State_Enabled | state;
    option.font.setPixelSize(18);
    option.font.setBold(true);

    QImage image(240, 25, QImage::Format_ARGB32);
    // White is none of the sheet's colours, so a part the delegate leaves unpainted fails the
    // background checks.
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    // Ends painting before the image is handed out, so that no painter is still active on it.
    painter.end();
    return image;
}

void TestLeftBarDelegates::sizeHintsAre25High()
{
    QWidget page;
    ListItemDelegate list(&page);
    TreeItemDelegate tree(&page);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("A rather long camera name")));
    QStyleOptionViewItem option;
    // The option is 60 high and the name is long, yet the hint must be 173 by 25: the width comes
    // from the option, the height is fixed, and the text plays no part.
    option.rect = QRect(0, 0, 173, 60);
    QCOMPARE(list.sizeHint(option, model.index(0, 0)), QSize(173, 25));
    QCOMPARE(tree.sizeHint(option, model.index(0, 0)), QSize(173, 25));
}

void TestLeftBarDelegates::editorAcceptsOneTo21Characters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");

    // Intermediate lets the user go on typing from an empty field but does not accept it as a
    // finished name. Invalid, as for 22 characters, makes a line edit refuse the input.
    QTest::newRow("empty") << QString() << int(QValidator::Intermediate);
    QTest::newRow("one") << QStringLiteral("A") << int(QValidator::Acceptable);
    QTest::newRow("21") << QString(21, QLatin1Char('v')) << int(QValidator::Acceptable);
    QTest::newRow("22") << QString(22, QLatin1Char('v')) << int(QValidator::Invalid);
    // Characters count, not their UTF-8 bytes.
    QTest::newRow("21 non-Latin") << QString(21, QChar(0x8996)) << int(QValidator::Acceptable);
    // Exactly 21 characters, with the two spaces in a row counted one by one.
    QTest::newRow("21 with spaces")
        << QStringLiteral("Front door  east side") << int(QValidator::Acceptable);
}

void TestLeftBarDelegates::editorAcceptsOneTo21Characters()
{
    QFETCH(QString, name);
    QFETCH(int, expected);

    QWidget parent;
    ListItemDelegate delegate(&parent);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("View")));
    QWidget *editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    QVERIFY(lineEdit);
    QCOMPARE(lineEdit->parent(), &parent);
    QVERIFY(lineEdit->validator());
    // validate takes the text and the cursor position by non-const reference, so both must be
    // variables.
    int position = 0;
    QCOMPARE(int(lineEdit->validator()->validate(name, position)), expected);
}

void TestLeftBarDelegates::editorStartsWithTheDisplayText()
{
    QWidget parent;
    ListItemDelegate delegate(&parent);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("<b>Lobby</b>")));
    // The editor is also a child of parent. Being declared later, the pointer is destroyed first,
    // and the deleted widget leaves its parent's child list, so it is not deleted twice.
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto *lineEdit = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(lineEdit);

    delegate.setEditorData(lineEdit, model.index(0, 0));
    // The tags must arrive as plain characters: the name is edited as it is stored, not as rich
    // text.
    QCOMPARE(lineEdit->text(), QStringLiteral("<b>Lobby</b>"));

    // An invalid index leaves the editor as it is.
    lineEdit->setText(QStringLiteral("kept"));
    delegate.setEditorData(lineEdit, QModelIndex());
    QCOMPARE(lineEdit->text(), QStringLiteral("kept"));
}

void TestLeftBarDelegates::coloursStartInvalid()
{
    QWidget page;
    TreeItemDelegate delegate(&page);
    // The delegate puts its colours widget under the page it was given. It has to stay hidden and
    // without size, since it serves to receive style sheet values and must not cover the page.
    const auto colourWidgets
        = page.findChildren<QWidget *>(QStringLiteral("treeItemDelegateColors"));
    QCOMPARE(colourWidgets.size(), 1);
    QWidget *colours = colourWidgets.first();
    QVERIFY(colours->isHidden());
    QCOMPARE(colours->geometry(), QRect(0, 0, 0, 0));
    for (const char *name :
        { "itemBkColor", "itemHoverBkColor", "textColor", "selectTextColor", "itemBorderColor" }) {
        const QVariant value = colours->property(name);
        // The first check fails when the property does not exist, because property then returns an
        // invalid QVariant. The second requires that the colour in it is still unset, as no style
        // sheet has been applied here.
        QVERIFY2(value.isValid(), name);
        QVERIFY2(!value.value<QColor>().isValid(), name);
    }
}

// Without a parent widget the colours widget is the delegate's own: the row spans the option
// rectangle, and the widget goes with the delegate (the address-sanitizer build reports a leak).
void TestLeftBarDelegates::treeDelegateWithoutParentWidget()
{
    // Held by pointer so that the test can end the delegate's life in the middle and look at what
    // is left.
    auto delegate = std::make_unique<TreeItemDelegate>();
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Gate")));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 25);
    option.state = QStyle::State_Enabled | QStyle::State_Children;
    QImage image(120, 25, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate->paint(&painter, option, model.index(0, 0));
    painter.end();
    QCOMPARE(delegate->sizeHint(option, model.index(0, 0)), QSize(120, 25));
    // Invalid colours paint black.
    QCOMPARE(image.pixelColor(100, 12), QColor(Qt::black));

    // A QPointer turns null when its widget is deleted, which makes the check after the reset
    // possible. The widget is found among the top-level widgets because it has no parent.
    QPointer<QWidget> colours;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("treeItemDelegateColors"))
            colours = widget;
    }
    QVERIFY(colours);
    delegate.reset();
    QVERIFY(!colours);
}

void TestLeftBarDelegates::rowColoursFollowTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("otherText");

    // Each row names the text colour that must appear and the one that must not. Selection and
    // hovering share a background, and when both apply the selected text colour wins.
    QTest::newRow("selected") << int(QStyle::State_Selected) << HoverBackground << SelectedText
                              << Text;
    QTest::newRow("hovered") << int(QStyle::State_MouseOver) << HoverBackground << Text
                             << SelectedText;
    QTest::newRow("selected and hovered") << int(QStyle::State_Selected | QStyle::State_MouseOver)
                                          << HoverBackground << SelectedText << Text;
    QTest::newRow("plain") << int(QStyle::State_None) << Background << Text << SelectedText;
}

void TestLeftBarDelegates::rowColoursFollowTheState()
{
    QFETCH(int, state);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(QColor, otherText);

    const QImage image = paintRow(QStyle::State(state), QStringLiteral("HHHH"));

    // The whole page width is filled, also left of the indented option rectangle.
    QCOMPARE(image.pixelColor(2, 12), background);
    // With x 2 left of the option rectangle and x 235 right of the text area, both samples avoid
    // text and, at mid-height, the separator.
    QCOMPARE(image.pixelColor(235, 12), background);
    // The separator along the row's top.
    QCOMPARE(image.pixelColor(120, 1), Border);
    // Text starts 25 pixels into the option rectangle, in the state's colour only.
    const QRect textArea(RowRect.left() + 25, 0, 120, 25);
    QVERIFY(countPixels(image, textArea, text) > 20);
    QCOMPARE(countPixels(image, textArea, otherText), 0);
    // Covers x 0 to 63 and y 3 to 22, so no text may appear left of its start at x 65.
    QCOMPARE(countPixels(image, QRect(0, 3, RowRect.left() + 24, 20), text), 0);
}

void TestLeftBarDelegates::arrowOnlyForRowsWithChildren_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("arrow");

    QTest::newRow("no children") << int(QStyle::State_None) << QString();
    // An open state without children must not bring an arrow; State_Open only chooses between the
    // two images once State_Children is set.
    QTest::newRow("no children, open") << int(QStyle::State_Open) << QString();
    QTest::newRow("closed parent")
        << int(QStyle::State_Children) << QStringLiteral("tree-arrow-close.png");
    QTest::newRow("open parent") << int(QStyle::State_Children | QStyle::State_Open)
                                 << QStringLiteral("tree-arrow-open.png");
}

void TestLeftBarDelegates::arrowOnlyForRowsWithChildren()
{
    QFETCH(int, state);
    QFETCH(QString, arrow);

    const QImage image = paintRow(QStyle::State(state), QStringLiteral("Yard"));

    // What the arrow cell must hold: the row background, with the skin's arrow drawn over it.
    QImage expected(ArrowCell.size(), QImage::Format_ARGB32);
    // The image uses the same format as paintRow's, because images in different formats do not
    // compare equal and copy keeps the format.
    expected.fill(Background);
    if (!arrow.isEmpty()) {
        const QPixmap pixmap
            = pvSkinMgr()->getPixmap(QStringLiteral("LeftBar"), arrow, QSize(), -1, -1);
        // A null pixmap would draw nothing and leave the expected cell plain, so a missing skin
        // image has to stop the test here.
        QVERIFY(!pixmap.isNull());
        QPainter painter(&expected);
        // Drawing into a rectangle scales the pixmap to the 14 by 15 cell, whatever size the
        // skin's image has.
        painter.drawPixmap(QRect(QPoint(0, 0), ArrowCell.size()), pixmap);
    }
    QCOMPARE(image.copy(ArrowCell), expected);
    // A drawn arrow shows: the cell is not plain background.
    if (!arrow.isEmpty())
        QVERIFY(countPixels(expected, expected.rect(), Background) < 14 * 15);
}

// The moc output included below needs the complete class, which is defined in this .cpp, so that
// include has to stay after it.
ORVANE_TEST_MAIN(TestLeftBarDelegates)

#include "tst_leftbardelegates.moc"
