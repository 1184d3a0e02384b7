#include "qpatheditbutton.h"

#include "ceditorfocus.h"
#include "cmessagebox.h"
#include "cpathedit.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryFile>

QPathEditButton::QPathEditButton(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(new CPathEdit(this))
    , m_browse(new QPushButton(QStringLiteral("..."), this))
{
    setFocusPolicy(Qt::NoFocus);
    // Focus given to the editor (an item view opening it in a cell) goes to the path field.
    setFocusProxy(m_path);
    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_path->setStyleSheet(QStringLiteral("CPathEdit{border-radius: 0;min-height:19;}"));
    m_path->setText(path);
    m_browse->setFixedWidth(21);
    // A click on the button leaves the keyboard focus in the field, so the button stays shown.
    m_browse->setFocusProxy(m_path);
    m_browse->hide();

    layout->addWidget(m_path, 0, Qt::AlignVCenter);
    layout->addWidget(m_browse);

    connect(m_browse, &QPushButton::clicked, this, &QPathEditButton::selPath);
    connect(m_path, &CPathEdit::focusIn, this, &QPathEditButton::setBtnShow);
    connect(m_path, &CPathEdit::focusOut, this, &QPathEditButton::setBtnHide);

    // In a table cell the delegate commits when the focus leaves the field and the button alike.
    new CEditorFocus(this);
}

QPathEditButton::~QPathEditButton()
{
    // ~QWidget takes the focus away before it deletes the children: a focused path field would
    // then report its focus-out to what is no longer a QPathEditButton.
    m_path->disconnect(this);
    m_browse->disconnect(this);
}

void QPathEditButton::setText(const QString &path)
{
    validPath(path);
}

QString QPathEditButton::text() const
{
    return m_path->text();
}

void QPathEditButton::selPath()
{
    const QString path
        = QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return;
    // Only the platform's own separator is turned into "/": on Linux a backslash is a legal
    // character of a folder name.
    validPath(QDir::fromNativeSeparators(path));
}

void QPathEditButton::setBtnShow()
{
    m_browse->show();
}

void QPathEditButton::setBtnHide()
{
    m_browse->hide();
}

void QPathEditButton::validPath(const QString &path)
{
    // Relative paths are taken from the working folder. The write test uses a fresh file name of
    // its own, so a file the folder already holds (an "in.txt" among them) is never opened for
    // writing, truncated or removed.
    bool usable = !path.isEmpty() && QDir().mkpath(path);
    if (usable) {
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("in.XXXXXX.txt")));
        usable = probe.open(); // created new, opened for reading and writing; removed on scope exit
    }
    if (!usable) {
        CMessageBox::warning(this, tr("You do not have permission to operate this path!"));
        return;
    }
    m_path->setText(path);
    emit textChanged(path);
}

#include "moc_qpatheditbutton.cpp"
