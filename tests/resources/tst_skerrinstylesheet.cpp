// libSkerrin's style sheet: the file as the client reads it, every image it names, a parse with
// no complaint, and that its rules reach the widgets the client names (the left bar's colour
// holder, the login dialog, the main window's tool-bar buttons).

#include "screenshot.h"
#include "skerrin.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

// Stand-ins with the class names the sheet addresses; the sheet matches widgets by class name
// and object name only.
class LoginDlg : public QDialog
{
    Q_OBJECT
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
};

// The left bar's tree delegate reads its five colours from a hidden widget of this class and
// name; they start invalid, and only the style sheet sets them.
class TreeItemDelegateColors : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor itemBkColor MEMBER itemBkColor)
    Q_PROPERTY(QColor itemHoverBkColor MEMBER itemHoverBkColor)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor selectTextColor MEMBER selectTextColor)
    Q_PROPERTY(QColor itemBorderColor MEMBER itemBorderColor)
public:
    QColor itemBkColor;
    QColor itemHoverBkColor;
    QColor textColor;
    QColor selectTextColor;
    QColor itemBorderColor;
};

namespace {

const QString SheetPath = QStringLiteral(":/Resources/qss/stylesheet.css");

QByteArray sheetBytes()
{
    QFile file(SheetPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString sheetText()
{
    return QString::fromUtf8(sheetBytes());
}

// The paths inside url(...) outside comments.
QStringList imagePaths()
{
    QString text = sheetText();
    text.remove(QRegularExpression(
        QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QStringList paths;
    const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    for (auto it = url.globalMatch(text); it.hasNext();)
        paths << it.next().captured(1);
    return paths;
}

QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        warnings << message;
}

} // namespace

class TestSkerrinStyleSheet : public QObject
{
    Q_OBJECT

    // Read only by path, the tree needs the library loaded: holding a Skerrin links it, as the
    // client's logic library does.
    const Skerrin m_library;

private slots:
    void init();
    void cleanup();
    void fileHasCrLfLinesAndComments();
    void everyImageResolves();
    void parsesWithoutComplaint();
    void treeColoursArriveThroughProperties();
    void rulesReachTheNamedWidgets_data();
    void rulesReachTheNamedWidgets();
    void screenshot();
};

void TestSkerrinStyleSheet::init()
{
    warnings.clear();
}

void TestSkerrinStyleSheet::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestSkerrinStyleSheet::fileHasCrLfLinesAndComments()
{
    const QByteArray bytes = sheetBytes();
    QVERIFY(bytes.size() > 10000);
    const int lines = int(bytes.count('\n'));
    QCOMPARE(int(bytes.count("\r\n")), lines);
    QVERIFY(bytes.contains("/*"));
    QVERIFY(bytes.endsWith("\r\n"));
}

// The sheet names 166 distinct images, and every one is in the tree.
void TestSkerrinStyleSheet::everyImageResolves()
{
    const QStringList paths = imagePaths();
    QVERIFY(!paths.isEmpty());
    const QSet<QString> distinct(paths.cbegin(), paths.cend());
    QCOMPARE(distinct.size(), 166);
    for (const QString &path : distinct) {
        QVERIFY2(path.startsWith(QLatin1String(":/Resources/images/")), qPrintable(path));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }
}

// Qt parses an application sheet when the first widget is polished under it and reports a
// syntax error as a warning ("Could not parse application stylesheet").
void TestSkerrinStyleSheet::parsesWithoutComplaint()
{
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    qApp->setStyleSheet(sheetText());
    QTabWidget tabs;
    tabs.addTab(new QTreeView, QStringLiteral("Cameras"));
    auto *button = new QPushButton(QStringLiteral("OK"), &tabs);
    button->setObjectName(QStringLiteral("_checkedBtn"));
    button->setCheckable(true);
    button->setChecked(true);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    tabs.ensurePolished();
    button->ensurePolished();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    for (const QString &warning : std::as_const(warnings))
        QVERIFY2(!warning.contains(QLatin1String("Could not parse")), qPrintable(warning));
    // The sheet did apply: the checked button has the accent.
    QCOMPARE(button->grab().toImage().pixelColor(button->width() / 2, 2), QColor(255, 98, 0));
}

// The left bar paints its camera rows with these colours; without the sheet's values they stay
// invalid and the rows would be painted black.
void TestSkerrinStyleSheet::treeColoursArriveThroughProperties()
{
    qApp->setStyleSheet(sheetText());
    QWidget parent;
    auto *colours = new TreeItemDelegateColors;
    colours->setParent(&parent);
    colours->setObjectName(QStringLiteral("treeItemDelegateColors"));
    colours->setGeometry(0, 0, 0, 0);
    colours->hide();
    QVERIFY(!colours->itemBkColor.isValid());
    colours->ensurePolished();
    for (const QColor &colour : { colours->itemBkColor, colours->itemHoverBkColor,
             colours->textColor, colours->selectTextColor, colours->itemBorderColor })
        QVERIFY(colour.isValid());
    QCOMPARE(colours->itemBkColor, QColor(51, 51, 51));
    QCOMPARE(colours->selectTextColor, QColor(255, 98, 0));
    QVERIFY(colours->itemHoverBkColor != colours->itemBkColor);
    QVERIFY(colours->textColor != colours->selectTextColor);
}

void TestSkerrinStyleSheet::rulesReachTheNamedWidgets_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("image");
    QTest::newRow("login close") << "LoginDlg"
                                 << "loginCloseBtn" << QSize(30, 22)
                                 << "MainFrame/loginDlg_close_nor.png";
    QTest::newRow("show tool bar")
        << "MainWindow"
        << "showToolBarBtn" << QSize(48, 48) << "MainFrame/showtoolbar-btn.png";
    QTest::newRow("hide tool bar")
        << "MainWindow"
        << "hideToolBarBtn" << QSize(48, 48) << "MainFrame/hidetoolbar-btn.png";
}

// The buttons the client names get the sheet's size and show their image: the rendered button
// equals the image.
void TestSkerrinStyleSheet::rulesReachTheNamedWidgets()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QSize, size);
    QFETCH(QString, image);
    qApp->setStyleSheet(sheetText());
    std::unique_ptr<QWidget> top;
    if (window == QLatin1String("LoginDlg"))
        top = std::make_unique<LoginDlg>();
    else
        top = std::make_unique<MainWindow>();
    QWidget *host = top.get();
    if (auto *main = qobject_cast<QMainWindow *>(host)) {
        host = new QWidget;
        main->setCentralWidget(host);
    }
    auto *target = new QPushButton(host);
    target->setObjectName(button);
    auto *plain = new QPushButton(host);
    plain->setObjectName(QStringLiteral("somethingElse"));
    top->resize(200, 120);
    top->show();
    QVERIFY(QTest::qWaitForWindowExposed(top.get()));
    QCOMPARE(target->size(), size);
    QVERIFY(plain->size() != size);
    const QImage shown = target->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage expected(QStringLiteral(":/Resources/images/") + image);
    QVERIFY(!expected.isNull());
    // Compare where the image is opaque: the button shows the image's own pixels there.
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    int same = 0, opaque = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (qAlpha(expected.pixel(x, y)) < 255)
                continue;
            ++opaque;
            same += shown.pixel(x, y) == expected.pixel(x, y);
        }
    }
    QVERIFY2(opaque >= 10, qPrintable(QString::number(opaque)));
    QVERIFY2(same * 10 >= opaque * 9, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(opaque)));
}

// Qt's own widgets under the sheet, for a person to look at: the dark scheme on every class the
// sheet styles for all instances.
void TestSkerrinStyleSheet::screenshot()
{
    qApp->setStyleSheet(sheetText());
    QDialog page;
    page.resize(720, 420);
    auto *grid = new QGridLayout(&page);
    auto *tabs = new QTabWidget;
    auto *tree = new QTreeView;
    auto *treeModel = new QStandardItemModel(tree);
    for (const char *name : { "Entrance", "Car park", "Stairs" }) {
        auto *device = new QStandardItem(QLatin1String(name));
        device->appendRow(new QStandardItem(QStringLiteral("Camera 1")));
        device->appendRow(new QStandardItem(QStringLiteral("Camera 2")));
        treeModel->appendRow(device);
    }
    tree->setModel(treeModel);
    tree->setHeaderHidden(true);
    tree->expandAll();
    tree->setCurrentIndex(treeModel->index(1, 0, treeModel->index(0, 0)));
    tabs->addTab(tree, QStringLiteral("Cameras"));
    tabs->addTab(new QWidget, QStringLiteral("Views"));
    auto *table = new QTableView;
    auto *tableModel = new QStandardItemModel(4, 3, table);
    tableModel->setHorizontalHeaderLabels(
        { QStringLiteral("ID"), QStringLiteral("Alarm Type"), QStringLiteral("Device") });
    for (int row = 0; row < 4; ++row) {
        tableModel->setItem(row, 0, new QStandardItem(QString::number(row + 1)));
        tableModel->setItem(row, 1, new QStandardItem(QStringLiteral("Motion")));
        tableModel->setItem(row, 2, new QStandardItem(QStringLiteral("Entrance")));
    }
    table->setModel(tableModel);
    table->selectRow(1);
    grid->addWidget(tabs, 0, 0, 6, 1);
    grid->addWidget(table, 0, 1, 1, 2);
    auto *edit = new QLineEdit(QStringLiteral("admin"));
    grid->addWidget(edit, 1, 1);
    auto *combo = new QComboBox;
    combo->addItems({ QStringLiteral("English"), QStringLiteral("Chinese") });
    grid->addWidget(combo, 1, 2);
    auto *check = new QCheckBox(QStringLiteral("Alarm sound"));
    check->setChecked(true);
    grid->addWidget(check, 2, 1);
    grid->addWidget(new QRadioButton(QStringLiteral("Settled")), 2, 2);
    grid->addWidget(new QSpinBox, 3, 1);
    auto *progress = new QProgressBar;
    progress->setValue(40);
    grid->addWidget(progress, 3, 2);
    auto *checked = new QPushButton(QStringLiteral("Checked"));
    checked->setObjectName(QStringLiteral("_checkedBtn"));
    checked->setCheckable(true);
    checked->setChecked(true);
    grid->addWidget(checked, 4, 1);
    auto *title = new QFrame;
    title->setProperty("labelType", QStringLiteral("PageTitle"));
    auto *titleLayout = new QGridLayout(title);
    titleLayout->addWidget(new QLabel(QStringLiteral("Alarm")));
    grid->addWidget(title, 4, 2);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(
        !QImage(TestSupport::screenshot(&page, QStringLiteral("skerrinstylesheet.png"))).isNull());
}

ORVANE_TEST_MAIN(TestSkerrinStyleSheet)
#include "tst_skerrinstylesheet.moc"
