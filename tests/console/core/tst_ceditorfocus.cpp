// The composite editors as table-cell editors: what was typed reaches the model when the focus
// leaves the editor as a whole, by a click elsewhere or by clearing the focus as the main window
// does before a page saves; focus that moves inside the editor, or into its own folder dialog,
// keeps the edit open.

#include "celleditordelegate.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

enum Column { DurationColumn = 0, PathColumn = 1 };

// Counts the focus-out events an editor itself receives.
class FocusOutCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++count;
        return false;
    }
};

// A table of one row (a duration and a folder) beside a plain field to click into.
struct TableWindow
{
    explicit TableWindow(const QString &folder)
    {
        model.appendRow({ new QStandardItem(QStringLiteral("1440")), new QStandardItem(folder) });
        view = new QTableView(&window);
        view->setModel(&model);
        view->setItemDelegateForColumn(
            DurationColumn, new CellEditorDelegate(CellEditorDelegate::Duration, view));
        view->setItemDelegateForColumn(
            PathColumn, new CellEditorDelegate(CellEditorDelegate::Folder, view));
        view->setColumnWidth(PathColumn, 300);
        elsewhere = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(elsewhere);
        window.resize(500, 300);
    }
    QModelIndex cell(int column) const { return model.index(0, column); }
    QString value(int column) const { return cell(column).data(Qt::EditRole).toString(); }
    QWidget *editor(int column) const { return view->indexWidget(cell(column)); }

    QStandardItemModel model;
    QWidget window;
    QTableView *view = nullptr;
    QLineEdit *elsewhere = nullptr;
};

} // namespace

class TestCEditorFocus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leavingTheEditorCommits_data();
    void leavingTheEditorCommits();
    void focusInsideTheEditorKeepsItOpen();
    void folderDialogKeepsTheEditOpen();

private:
    // Opens the cell's editor; the focus is then in its field, as after a double click.
    QWidget *edit(int column);

    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<TableWindow> m_table;
};

void TestCEditorFocus::init()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    m_table = std::make_unique<TableWindow>(m_root->filePath(QStringLiteral("Record")));
    m_table->window.show();
    QVERIFY(QTest::qWaitForWindowActive(&m_table->window));
}

void TestCEditorFocus::cleanup()
{
    m_table.reset();
    m_root.reset();
}

QWidget *TestCEditorFocus::edit(int column)
{
    m_table->view->setCurrentIndex(m_table->cell(column));
    m_table->view->edit(m_table->cell(column));
    QWidget *editor = m_table->editor(column);
    if (editor && !editor->isAncestorOf(QApplication::focusWidget()))
        return nullptr;
    return editor;
}

void TestCEditorFocus::leavingTheEditorCommits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // "<root>/" stands for the data root
    QTest::addColumn<bool>("byClick"); // else the focus is cleared, as before a page saves

    QTest::newRow("duration, click elsewhere") << int(DurationColumn) << "12"
                                               << "17280" << true;
    QTest::newRow("duration, focus cleared") << int(DurationColumn) << "3"
                                             << "4320" << false;
    QTest::newRow("folder, click elsewhere") << int(PathColumn) << "<root>/Archives"
                                             << "<root>/Archives" << true;
    QTest::newRow("folder, focus cleared") << int(PathColumn) << "<root>/Other"
                                           << "<root>/Other" << false;
}

void TestCEditorFocus::leavingTheEditorCommits()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, byClick);
    const QString root = m_root->filePath(QString());
    typed.replace(QStringLiteral("<root>/"), root);
    expected.replace(QStringLiteral("<root>/"), root);

    QVERIFY(edit(column));
    QWidget *field = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(field));
    qobject_cast<QLineEdit *>(field)->selectAll();
    QTest::keyClicks(field, typed);
    if (byClick)
        QTest::mouseClick(m_table->elsewhere, Qt::LeftButton);
    else
        field->clearFocus();

    QCOMPARE(m_table->value(column), expected);
    QVERIFY(!m_table->editor(column)); // committed and closed
}

void TestCEditorFocus::focusInsideTheEditorKeepsItOpen()
{
    auto *editor = qobject_cast<QEditBox *>(edit(DurationColumn));
    QVERIFY(editor);
    FocusOutCounter focusOuts;
    editor->installEventFilter(&focusOuts);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    // The unit box, as a click on it gives it the focus.
    auto *unit = editor->findChild<QComboBox *>();
    unit->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), unit);
    QCOMPARE(focusOuts.count, 0);
    QCOMPARE(m_table->editor(DurationColumn), editor);
    QCOMPARE(m_table->value(DurationColumn), QStringLiteral("1440"));

    unit->setCurrentIndex(1); // hours
    QTest::mouseClick(m_table->elsewhere, Qt::LeftButton);
    QCOMPARE(focusOuts.count, 1);
    QCOMPARE(m_table->value(DurationColumn), QStringLiteral("120"));
}

void TestCEditorFocus::folderDialogKeepsTheEditOpen()
{
    const QString chosen = m_root->filePath(QStringLiteral("Chosen"));
    QVERIFY(QDir().mkpath(chosen));
    auto *editor = qobject_cast<QPathEditButton *>(edit(PathColumn));
    QVERIFY(editor);
    TestSupport::ModalResponder responder;
    responder.handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });

    QTest::mouseClick(editor->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(responder.waitUntilAnswered());
    QCOMPARE(responder.unexpected(), 0);
    m_table->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_table->window));
    QCOMPARE(m_table->editor(PathColumn), editor);
    QCOMPARE(editor->text(), chosen);

    QApplication::focusWidget()->clearFocus();
    QCOMPARE(m_table->value(PathColumn), chosen);
}

ORVANE_TEST_MAIN(TestCEditorFocus)
#include "tst_ceditorfocus.moc"
