#pragma once
// An accordion of titled sections (ToolBoxItem) stacked from top to bottom in the order they are
// added, of which one or none is open. Every addItem opens its new section, so a caller that
// builds several selects the one it wants first afterwards. A press on a closed section's title
// opens it and closes the open one; a press on the open section's title changes nothing.

#include "quellonglobal.h"
#include "toolboxitem.h"

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

class QUELLON_EXPORT ToolBox : public QFrame
{
    Q_OBJECT

public:
    explicit ToolBox(QWidget *parent = nullptr);
    ~ToolBox() override;

    // Appends a section, selects it and returns it; the tool box owns it. A null content gives
    // a section without content (with a warning).
    ToolBoxItem *addItem(const QString &title, QWidget *content, ToolBoxItemHeadButtonRole role);
    // Closes the open section and opens item; null closes every section. Selecting the open
    // section does nothing.
    void selectItem(ToolBoxItem *item);

protected slots:
    void onItemClicked(ToolBoxItem *item);

private:
    QVBoxLayout *m_layout;
    QPointer<ToolBoxItem> m_currentItem;
};
