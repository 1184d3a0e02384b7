#pragma once
// Page 0 of the camera properties dialog: whether the camera is enabled and its name, both
// editable, with a live preview of the camera. The page reads the database but never writes it;
// the dialog takes the edited channel record with getInfo() and saves it.
//
// Two rules are guarded while editing: a name used by another camera is refused (the camera's
// own name passes), and no more than maxEnabledCameras cameras of the whole system may be
// enabled. The count of enabled cameras is read when the page is loaded and then only follows
// the page's own check box.

#include "dtrecords.h"
#include "dtshared.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class VideoWnd;

class CGeneral : public QWidget
{
    Q_OBJECT
public:
    // The most cameras that may be enabled at once: as many channels as the system serves.
    static constexpr int maxEnabledCameras = DT_MAX_CHANNELS;

    explicit CGeneral(QWidget *parent = nullptr);
    ~CGeneral() override;

    // Loads the channel called `cameraName` (the last of several wins) and counts the enabled
    // channels. No such channel: empty fields and a zero-filled record.
    void showInfo(const QString &cameraName);
    // Plays the camera in the preview, or shows the window's "disabled" text when the record as
    // loaded says disabled. Nothing starts when its device cannot be read.
    void startPreview();
    void stopPreview();
    // The channel record as loaded with the enabled flag and the name as edited.
    void getInfo(DT_CHANNEL_PARAM *out);

    // For tests and the dialog.
    int enabledCount() const { return m_enabledCount; }
    QCheckBox *enabledBox() const { return m_enabled; }
    QLineEdit *nameEdit() const { return m_name; }
    VideoWnd *previewWindow() const { return m_preview; }

public slots:
    void nameChange();
    void chnSet();

private:
    int m_enabledCount = 0;
    QString m_cameraName;
    DT_CHANNEL_PARAM m_channel {};
    QCheckBox *m_enabled;
    QLineEdit *m_name;
    VideoWnd *m_preview = nullptr;
};
