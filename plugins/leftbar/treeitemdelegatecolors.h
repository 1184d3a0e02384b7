#pragma once
// The camera tree's colours, as properties of a hidden widget named "treeItemDelegateColors",
// so that the application's style sheet sets them (qproperty-itemBkColor: ...). Every colour
// starts invalid until a sheet sets it. A hidden widget is polished only on demand: readers call
// ensurePolished() first, or values from the sheet never arrive.

#include <QColor>
#include <QWidget>

class TreeItemDelegateColors : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor itemBkColor READ itemBkColor WRITE setItemBkColor)
    Q_PROPERTY(QColor itemHoverBkColor READ itemHoverBkColor WRITE setItemHoverBkColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor selectTextColor READ selectTextColor WRITE setSelectTextColor)
    Q_PROPERTY(QColor itemBorderColor READ itemBorderColor WRITE setItemBorderColor)

public:
    explicit TreeItemDelegateColors(QWidget *parent = nullptr);
    ~TreeItemDelegateColors() override;

    // Row background.
    QColor itemBkColor() const { return m_itemBkColor; }
    void setItemBkColor(const QColor &color) { m_itemBkColor = color; }
    // Background of a selected or hovered row.
    QColor itemHoverBkColor() const { return m_itemHoverBkColor; }
    void setItemHoverBkColor(const QColor &color) { m_itemHoverBkColor = color; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    // Text of a selected row.
    QColor selectTextColor() const { return m_selectTextColor; }
    void setSelectTextColor(const QColor &color) { m_selectTextColor = color; }
    // The separator lines between rows.
    QColor itemBorderColor() const { return m_itemBorderColor; }
    void setItemBorderColor(const QColor &color) { m_itemBorderColor = color; }

private:
    QColor m_itemBkColor;
    QColor m_itemHoverBkColor;
    QColor m_textColor;
    QColor m_selectTextColor;
    QColor m_itemBorderColor;
};
