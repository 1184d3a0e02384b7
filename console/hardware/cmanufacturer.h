#pragma once
// The manufacturer page: a drop-down list of check boxes ("All manufacturers" and the two search
// protocols) that decides which LAN searches the scan page runs, "Onvif multi net segment" for
// every search, and a link to the default credentials dialog. The protocol texts come from
// scanProtocolName (devicecodes.h), the same texts the scan page maps back to protocol codes.
// A choice in the drop-down toggles that entry: the combo box's activated() leads to it directly,
// since the combo box also writes its (empty) item text into the summary whenever its current
// index moves, which must not count as a choice.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class CManufacturer : public QWidget
{
    Q_OBJECT
public:
    explicit CManufacturer(QWidget *parent = nullptr);
    ~CManufacturer() override;

    // The ticked protocol texts from entry 1 on, joined with ","; "Private,onvif" by default.
    QString selectedManufacturers() const;
    bool multiSegment() const;

    QComboBox *comboBox() const { return m_combo; }
    QLineEdit *summaryEdit() const { return m_summary; }
    QListWidget *list() const { return m_list; }
    QCheckBox *entryBox(int entry) const;
    QCheckBox *multiSegmentBox() const { return m_multiSegment; }

signals:
    void stateChange(bool enable, bool finished);

public slots:
    void stateChanged();
    void setDefaultUser(const QString &);
    void onItemClick(QListWidgetItem *item);
    void cbbChangeIndex(int index);

private:
    QLineEdit *m_summary = nullptr;
    QCheckBox *m_multiSegment = nullptr;
    QComboBox *m_combo = nullptr;
    QListWidget *m_list = nullptr;
};
