#pragma once
// The table model of both access tables of the user access summary page. It works in one of two
// modes fixed at construction: users mode (a row per account with its access flags) and camera
// mode (a row per camera with one user's rights on it). Flags are check states; the model knows
// nothing of the database: the page fills the rows and reads them back when it saves.
//
// setData() announces every write with changeData() *before* the value is stored, and sends no
// dataChanged(): the view repaints the clicked cell itself, and the page refreshes what it shows
// from its changeData() slot.

#include "core/rowtablemodel.h"

#include <QString>
#include <QStringList>

// One row. A users-mode row uses the user fields, a camera-mode row the camera fields. A new row
// has every text empty and every flag set.
struct UA_Access_Info
{
    // users mode
    QString name;
    QString typeText;
    bool live = true;
    bool playback = true;
    bool editViews = true;
    bool editSharedViews = true;
    bool editPrivateViews = true;
    bool accessCameras = true; // the user's management-access flag
    QString camerasText;

    // camera mode
    bool cameraAccess = true;
    QString cameraName;
    bool cameraLive = true;
    bool ptz = true;
    bool manualRecord = true;
    bool cameraPlayback = true;
    bool aviExport = true;
    bool alarms = true;
};

class QUserAccessModel : public RowTableModel<UA_Access_Info>
{
    Q_OBJECT
public:
    QUserAccessModel(const QStringList &headers, bool cameraMode, QObject *parent = nullptr);
    ~QUserAccessModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stores "set" exactly when value.toInt() is Qt::Checked (2).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The header text across the top (empty past the last); the row numbers down the side.
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Deletes every row; an empty table announces nothing.
    bool removeAll(const QModelIndex &parent = QModelIndex());
    // Users mode: a column shown checkable but disabled (-1: none).
    void setDisableColumn(int column);

signals:
    void changeData();
    // After the users' "access to cameras" flag (column 7) or a camera's access flag (column 0)
    // was stored, with the new value.
    void selectAll(bool value);

private:
    int m_disabledColumn = -1;
    // The edit-views flag last read for display or last written, in whichever row: it decides
    // whether the two hidden view columns are enabled. One per model; only column 4 of the row a
    // delegate looks at decides what a click may change, so no wrong state can be seen.
    mutable bool m_editViews = false;
    const bool m_cameraMode;
};
