#pragma once
// A collapsible section: a 30-pixel header (icon, title, chevron) above a content area that a
// left click on the header shows or hides. It starts collapsed. Giving it content, a widget or a
// layout, always collapses it. enableSetting(true) paints the header orange instead of dark grey.
//
// The expander owns the widget last given to addContentWidget and deletes it when another one (or
// null) is given; a content widget the caller deletes first is simply forgotten.

#include "quellonglobal.h"

#include <QPointer>
#include <QWidget>

class DragThumb;
class ExpanderHeader;
class QLayout;

class QUELLON_EXPORT Expander : public QWidget
{
    Q_OBJECT

public:
    // The icon is loaded from ":/Resources/" + iconName; a name that does not resolve leaves the
    // icon empty.
    Expander(const QString &iconName, const QString &title, QWidget *parent = nullptr);
    ~Expander() override;

    void expand(bool expanded);
    // Replaces (deletes) the previous content widget and collapses. Null only deletes it and
    // leaves the section as it was.
    void addContentWidget(QWidget *widget);
    // Only while the content area has no layout yet (QWidget::setLayout refuses a second one);
    // collapses. Null does nothing.
    void setContentLayout(QLayout *layout);

    virtual void enableSetting(bool enable);
    bool isSetting() const;

protected slots:
    void onHeaderClicked();

private:
    ExpanderHeader *m_header;
    QWidget *m_contentArea;
    QPointer<QWidget> m_content;
    DragThumb *m_dragThumb;
    bool m_expanded = false;
    bool m_setting = false;
};
