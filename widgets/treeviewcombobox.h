#pragma once
// A combo box whose popup shows a tree: the user installs a tree view (setView) and a tree model
// (setModel) and picks an item at any depth. The closed box shows the picked item's text, and
// treeViewIndexChanged reports the pick as a model index.
//
// Only an activation picks: a click on an item, or Enter/Return in the popup. Closing the popup
// with Escape or a click outside picks nothing, although hovering moves the view's current item.
// The pick is held as a persistent index, so it follows row moves and becomes invalid when its row
// is removed or the model is reset; a popup opened after that starts at no particular item.

#include "quellonglobal.h"

#include <QComboBox>
#include <QPersistentModelIndex>

class QUELLON_EXPORT TreeViewComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TreeViewComboBox(QWidget *parent = nullptr);
    ~TreeViewComboBox() override;

    // Opens the popup at the picked item (when there still is one).
    void showPopup() override;
    // Closes the popup; the item under it counts only if the close is an activation.
    void hidePopup() override;

public slots:
    // Picks `index`: shows its text in the closed box and emits treeViewIndexChanged. An invalid
    // index, or the item already picked, changes nothing and emits nothing.
    void setTreeViewCurrentIndex(const QModelIndex &index);

signals:
    void treeViewIndexChanged(const QModelIndex &index);

protected:
    bool event(QEvent *event) override;

private:
    void onActivated();

    QPersistentModelIndex m_current;
    // The view's current item when the popup last closed: picked if an activation follows the
    // close (it does so at once), dropped by the next popup or the closed box's own input.
    QPersistentModelIndex m_closedAt;
};
