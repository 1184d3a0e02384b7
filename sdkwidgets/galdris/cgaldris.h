#pragma once
// The schedule editor: creates, renames, edits and deletes the named weekly recording schedules
// and stores them itself through the data-access layer (CSystemInfo::SetSchedulesInfo, one call
// per save). Callers re-read the schedules when it emits isChange().
//
// A schedule's week is 7 days of 48 half-hour cells, kept in the record's body behind a marker of
// ours; a body without the marker (the built-in "ALWAYS") reads as every cell on. "ALWAYS" is shown
// translated and is read-only. The editor never touches storage records and pushes nothing.
//
// "Save" writes the schedule being edited and keeps the editor open; "OK" does the same when there
// is something to write (a schedule started with "New" always) and closes once it is written;
// "Cancel" closes without writing what is not saved yet. A refused name or a failed write is shown
// in the editor (messageLabel), which stays open. The controls carry object names: scheduleList,
// nameEdit, weekGrid (rows the days from Monday, columns the half hours), recordButton and
// pauseButton (mark the selected cells), newButton, deleteButton, saveButton, okButton,
// cancelButton, cameraLabel.
//
// Shown either with exec() or, as the caller's child, with setModal(true) and show().

#include "galdrisglobal.h"

#include <QDialog>

#include <memory>

class CGaldrisPrivate;
struct __tagDtSchedulesInfo;

class GALDRIS_EXPORT CGaldris : public QDialog
{
    Q_OBJECT
public:
    // `flag` is not read (callers pass false).
    explicit CGaldris(bool flag, QWidget *parent = nullptr);
    ~CGaldris() override;

    // The editor without a camera (template rows). `flag` is not read.
    void setInfo(bool flag);
    // The editor for one camera: shows its name and mode and pre-selects `schedule` (a stored
    // name, or its shown form for "ALWAYS"). `mode` is a DT_RECORD_MODE_ value.
    void setInfo(
        const QString &camera, const QString &schedule, const QString &channelKey, int mode);

signals:
    // The schedules changed: emitted once after each write that succeeded.
    void isChange();

private:
    QString shownName(const QString &stored) const;
    // Reads the schedules again and selects the one with `selectKey` (else the first).
    void reload(const QByteArray &selectKey);
    void showRecord(int row);
    void startNew();
    void showCurrent();
    void paintCell(int day, int slot, bool on);
    void markSelection(bool on);
    // Why `name` cannot be stored for the schedule being edited, or an empty text.
    QString refusal(const QString &name) const;
    bool save();
    void deleteCurrent();
    bool write(int request, const __tagDtSchedulesInfo &record, const QString &failure);

    std::unique_ptr<CGaldrisPrivate> d;
};
