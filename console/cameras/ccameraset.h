#pragma once
// The camera settings summary page: one camera's recording settings in a one-row table of
// editors, and its live preview below. Edits are saved when the administrator answers the
// unsaved-changes bar or leaves the page; the save writes and pushes the storage record even
// when no value differs. The main window calls the functions below; they are virtual so that a
// test can put a recording page in this page's place.

#include "dtrecords.h"

#include <QString>
#include <QWidget>

#include <memory>

class CCameraStorageModel;
class CSaveTip;
class QTableWidget;
class QTableWidgetItem;
class VideoWnd;

class CCameraSet : public QWidget
{
    Q_OBJECT
public:
    explicit CCameraSet(QWidget *parent = nullptr);
    ~CCameraSet() override;

    // Stops the running preview, shows the first channel named `channelName` and starts its
    // preview (or shows the disabled-channel text). An unknown name leaves the table empty.
    virtual void showInfo(const QString &channelName);
    // Writes the page's unsaved changes, asking first when its ask flag is set.
    virtual void saveInfo();
    virtual void stopPreview();

    // For tests: the page's parts and state.
    QTableWidget *cameraTable() const { return m_table; }
    CCameraStorageModel *row() const { return m_row.get(); }
    VideoWnd *preview() const { return m_preview; }
    CSaveTip *saveTip() const { return m_saveTip; }
    bool isChanged() const { return m_changed; }
    bool asksBeforeSave() const { return m_ask; }
    QString channelKey() const { return m_channelKey; }

signals:
    // Cameras were changed; the main window rebuilds its tree.
    void dataChange();

public slots:
    void showPropertiesSet(QTableWidgetItem *item);
    void dataIsChange(const QString &text);
    void saveConfig(bool yes);

private:
    // Empties the table and builds the row again from the stored values.
    void buildRow();
    // `stored` with the row's values.
    DT_STORAGE_INFO recordFromRow(const DT_STORAGE_INFO &stored) const;

    QString m_channelKey;
    QString m_cameraName;
    CSaveTip *m_saveTip = nullptr;
    bool m_ask = false;
    bool m_changed = false;
    QTableWidget *m_table = nullptr;
    VideoWnd *m_preview = nullptr;
    std::unique_ptr<CCameraStorageModel> m_row;
};
