#include "cwait.h"

#include "backup/csqloperating.h"
#include "cmessagebox.h"
#include "crecordingserver.h"
#include "orvanepaths.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

CWait::CWait(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    resize(200, 50);

    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setStyleSheet(
        QStringLiteral("QLabel{background-color:rgba(153,197,251,150);border:2;border-radius:5;}"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

void CWait::setText(const QString &text)
{
    m_label->setText(text);
}

QString CWait::text() const
{
    return m_label->text();
}

bool CWait::run(int mode)
{
    m_mode = mode;
    m_succeeded = false;
    // The stand-in for the drive root the dialogs propose.
    const QString proposal = Orvane::dataRoot() + QStringLiteral("/BackupData.sql");
    // The box is not shown yet: the questions stand over the window that asked for them.
    QWidget *anchor = parentWidget() ? parentWidget() : this;
    QString file;
    if (mode == CSQLOperating::Export) {
        file = QFileDialog::getSaveFileName(
            anchor, tr("Export Configuration"), proposal, tr("SQL(*.sql)"));
    } else {
        QMessageBox ask(QMessageBox::Warning, tr("Quillmar"),
            tr("This action will overwrite the current data, to determine whether"),
            QMessageBox::NoButton, anchor);
        QPushButton *yes = ask.addButton(tr("Yes"), QMessageBox::YesRole);
        QPushButton *no = ask.addButton(tr("No"), QMessageBox::NoRole);
        ask.setDefaultButton(yes);
        ask.setEscapeButton(no);
        ask.exec();
        if (ask.clickedButton() != yes)
            return false;
        file = QFileDialog::getOpenFileName(
            anchor, tr("Import Configuration"), proposal, tr("SQL(*.sql)"));
    }
    if (file.isEmpty())
        return false;

    const CSQLOperating::Mode operationMode
        = mode == CSQLOperating::Export ? CSQLOperating::Export : CSQLOperating::Import;
    const CSQLOperating::Database database = CSQLOperating::databaseFromSettings();
    // Deletes itself once it has finished; the box waits for that in exec().
    auto *operation = new CSQLOperating(
        CSQLOperating::findTool(operationMode, database.engine), file, operationMode, database);
    // The outcome travels with the signal: the thread object may be gone when the box reads it.
    connect(operation, &CSQLOperating::done, this, [this](bool success) { m_succeeded = success; });
    connect(operation, &QThread::finished, this, &CWait::threadFinished);
    connect(operation, &QThread::finished, operation, &QObject::deleteLater);
    operation->start();
    return true;
}

void CWait::threadFinished()
{
    if (m_mode == CSQLOperating::Export) {
        CMessageBox::information(this,
            m_succeeded ? tr("Export Configuration Success!") : tr("Export Configuration Failed!"));
    } else {
        CMessageBox::information(this,
            m_succeeded ? tr("Import Configuration Success!") : tr("Import Configuration Failed!"));
        // A failed import left the database as it was: the server and the console keep running
        // on it.
        if (m_succeeded) {
            setText(tr("Restart service..."));
            show();
            if (CRecordingServer::restart() == CRecordingServer::Restarted)
                setText(tr("Restart Service successfully!"));
        }
    }
    close();
}
#include "moc_cwait.cpp"
