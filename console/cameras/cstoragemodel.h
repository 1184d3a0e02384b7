#pragma once
// The template row of the video and recording wizard's recording page: record mode, schedule and
// pre- and post-recording, which the page applies to the cameras whose apply box is on. It is the
// storage dialog's template row with two differences:
// - a row switched from one event mode to the other (Motion detection, Timer recording) keeps the
//   schedule it showed; only after Always or Never does it take the first schedule again;
// - a seconds field left empty or above 255 is set to 3 or 255 when the field is left, so that
//   what it shows is what Apply copies (Qt's integer validator lets both stand unchecked).
//
// The object is a hidden widget that puts its editors into one row it appends to the page's
// template table; the table owns the editors, the page owns this object. Choosing "Edit" runs
// the schedule editor and waits for it; a schedule changed there is announced by upSch(), on
// which the page reloads itself and this row (initInfo()) while the editor is still open.

#include "cvideorecordmodel.h"

#include <QString>

class QTableWidget;

class CStorageModel : public CVideoRecordModel
{
    Q_OBJECT
public:
    // `key` is empty for the template row, `name` its caption (the translated "Template->").
    // Appends the row to `table` and loads the schedules and the defaults.
    CStorageModel(
        const QString &key, const QString &name, QTableWidget *table, QWidget *parent = nullptr);
    ~CStorageModel() override;

    QString key() const { return m_key; }

private:
    const QString m_key;
};
