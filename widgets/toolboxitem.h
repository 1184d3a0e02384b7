#pragma once
// One section of a ToolBox: a head (a checkable title button, an optional small button at its
// right end and a search panel under it) over the caller's content widget. The content is shown
// only while the section is selected; the ToolBox selects its sections, the item only reports a
// press on its title (clicked). A section built without content (a null widget) is a head alone.

#include "quellonglobal.h"

#include <QFrame>

class ToolBoxItemHead;

// The small button at the right end of a section's head. Only a search button opens and closes
// the search panel; an add button only reports its click. The value travels in headButtonClicked.
enum ToolBoxItemHeadButtonRole {
    NoButtonRole = 0, // the button exists but is never shown
    SearchButtonRole = 1, // "searchBtn"
    AddButtonRole = 2, // "addBtn"
};

class QUELLON_EXPORT ToolBoxItem : public QFrame
{
    Q_OBJECT

public:
    // Takes the content into the item's layout (the item becomes its parent) and hides it.
    ToolBoxItem(const QString &title, QWidget *content, ToolBoxItemHeadButtonRole role,
        QWidget *parent = nullptr);
    ~ToolBoxItem() override;

    // Shows or hides the content and the head's small button, checks or unchecks the title and
    // shows the search panel only when its text is not empty. The search text is never cleared.
    void setSelected(bool selected);

signals:
    // Every change of the search text, also the change to an empty text.
    void searchTextChanged(const QString &text);
    // The small button was clicked; btnRole is the head's ToolBoxItemHeadButtonRole value.
    void headButtonClicked(int btnRole);
    // A press or double click on the title; the title's check state follows selection only.
    void clicked(ToolBoxItem *item);

protected slots:
    void onHeadClicked();

private:
    ToolBoxItemHead *m_head;
    QWidget *m_content;
};
