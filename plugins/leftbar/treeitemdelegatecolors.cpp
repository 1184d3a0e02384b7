/*
 * Plain constructor and destructor; only the parent widget is passed on.
 */
#include "treeitemdelegatecolors.h"

TreeItemDelegateColors::TreeItemDelegateColors(QWidget *parent)
    : QWidget(parent)
{
}

TreeItemDelegateColors::~TreeItemDelegateColors() = default;
