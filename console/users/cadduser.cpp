/*
 * Runs a two-page wizard, an introduction followed by the user editor. One slot serves all three
 * buttons and tells them apart by sender(); the current page index is the only state it steps on,
 * and the button texts and enabling follow from it.
 */
#include "cadduser.h"

#include "core/ctextinfo.h"
#include "core/wizardframe.h"
#include "cuseredit.h"

#include <QPushButton>
#include <QStackedWidget>

CAddUser::CAddUser(QWidget *parent)
    : QDialog(parent)
    , m_pages(new QStackedWidget)
    , m_header(new CTextInfo(
          tr("<p><span style=\"font-size: 18px;font-weight:bold;\">Add New Users</p>"),
          tr("<p>This wizard will help you add individual users so they can access<br>"
             "\t\t\t\t\t  the system using the Daltrex Client applications.</p>")))
    , m_editor(new CUserEdit)
    , m_back(new QPushButton(tr("Back")))
    , m_next(new QPushButton(tr("Next")))
    , m_cancel(new QPushButton(tr("Cancel")))
{
    setWindowTitle(tr("Add New Users"));
    // The order of adding sets the page index: 0 is the introduction, 1 the editor. The stack also
    // becomes the parent of both and deletes them.
    m_pages->addWidget(m_header);
    m_pages->addWidget(m_editor);
    m_back->setEnabled(false);

    Tarvex::layOutWizard(this, m_pages, { m_back, m_next, m_cancel });
    for (QPushButton *button : { m_back, m_next, m_cancel })
        connect(button, &QPushButton::clicked, this, &CAddUser::onBtnClick);
    resize(860, 480);
}

CAddUser::~CAddUser() = default;

void CAddUser::onBtnClick()
{
    const int shown = m_pages->currentIndex();
    const int pages = m_pages->count();
    if (sender() == m_back) {
        if (shown != 0) {
            m_pages->setCurrentIndex(shown - 1);
            m_next->setText(tr("Next"));
        }
        // `shown` is still the index before the step, so going back from page 1 lands on page 0
        // and disables Back.
        if (shown < 2)
            m_back->setEnabled(false);
    } else if (sender() == m_next) {
        m_back->setEnabled(true);
        // With two pages, Next on page 0 moves to page 1 and turns into "Finish"; the next click
        // finds 1 + 1 == 2, emits dataChange and closes.
        if (shown + 1 == pages) {
            emit dataChange();
            close();
            return;
        }
        m_pages->setCurrentIndex(shown + 1);
        if (pages == shown + 2)
            m_next->setText(tr("Finish"));
    } else if (sender() == m_cancel) {
        emit dataChange();
        close();
    }
}

#include "moc_cadduser.cpp"
