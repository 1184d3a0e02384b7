#pragma once
// The delegate of the access tables: a release of any mouse button over a cell toggles its check
// state through the model, when the cell is within reach. It does not look at the item flags or
// at where in the cell the click fell; cells that must not change are kept out of reach by the
// bounds, the skipped column and the dependent mode, which the page sets to match its model.

#include <QStyledItemDelegate>

class QCheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Only columns greater than `lower` and less than `upper` toggle. The page keeps the delegate
    // for its whole life; it takes no Qt parent.
    QCheckBoxDelegate(int lower, int upper, QObject *parent = nullptr);
    ~QCheckBoxDelegate() override;

    // `skippedColumn` never toggles (-1: none). A `dependentMode` greater than 0 lets columns 5
    // and 6 toggle only while column 4 of the same row is set.
    void setCheckRule(int skippedColumn, int dependentMode);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    int m_skippedColumn = -1;
    int m_dependentMode = -1;
    const int m_lower;
    const int m_upper;
};
