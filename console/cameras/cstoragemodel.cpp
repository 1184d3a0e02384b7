#include "cstoragemodel.h"

#include "vrmodel.h"

#include <QIntValidator>
#include <QLineEdit>

namespace {

// Qt's integer validator takes "" and 256 to 999 as input still being typed: leaving such a
// field reports no editingFinished, so the row's check never runs and the field keeps a value
// Apply would not copy. Its fixup, which a line edit tries before giving up on the focus-out or
// Return, brings them into 3..255 instead.
class SecondsValidator : public QIntValidator
{
public:
    explicit SecondsValidator(QObject *parent)
        : QIntValidator(0, CVRModel::MaxSeconds, parent)
    {
    }

    void fixup(QString &input) const override
    {
        input = QString::number(CVRModel::secondsFromText(input));
    }
};

} // namespace

CStorageModel::CStorageModel(
    const QString &key, const QString &name, QTableWidget *table, QWidget *parent)
    : CVideoRecordModel(name, table, EventSchedule::Remembered)
    , m_key(key)
{
    if (parent)
        setParent(parent);
    hide();
    // The storage dialog's validator stays the field's child, unused.
    for (QLineEdit *edit : { preEdit(), postEdit() })
        edit->setValidator(new SecondsValidator(edit));
}

CStorageModel::~CStorageModel() = default;

#include "moc_cstoragemodel.cpp"
