/*
 * Builds a 200 by 50 borderless dialog filled entirely by one label; the text is kept in that
 * label alone, so it can be set before or after showing.
 */
#include "cwait.h"

#include <QHBoxLayout>
#include <QLabel>

CWait::CWait(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without this the window's own background would show behind the label's half-transparent
    // colour.
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    resize(200, 50);

    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setStyleSheet(
        QStringLiteral("QLabel{background-color:rgb(153,197,251,150);border:2;border-radius:5;}"));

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
