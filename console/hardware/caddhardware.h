#pragma once
// The add-hardware wizard ("Add Hardware"): a stack of pages over one row of buttons ("Previous",
// "Next", "Cancel"). The type page (index 0) chooses the way: a scan (scan range, manufacturers,
// scan) or typed devices (entry, connection check); both end on the completion page, which writes
// the devices. Pages are built when they are reached and deleted when the user goes back past
// them, so going forward again starts them afresh (a new scan, new checks).
//
// Every page reports (enable Next, wizard finished) through setBtnState. When the completion page
// has finished, only "OK" is left and dataChange() tells the main window to rebuild its tree.
// While the completion page works (its buttons hidden) the wizard does not close or go back:
// Escape, the window's close button and backClick() are ignored until the page has finished, its
// boxes included.

#include <QDialog>
#include <QPointer>

class CAddComplete;
class CAddType;
class CAutoAddDevice;
class CIPFilter;
class CManualAddDevice;
class CManualCheckDevice;
class CManufacturer;
class QLabel;
class QPushButton;
class QStackedWidget;

class CAddHardware : public QDialog
{
    Q_OBJECT
public:
    explicit CAddHardware(QWidget *parent = nullptr);
    ~CAddHardware() override;

    int type() const { return m_type; }
    QStackedWidget *pages() const { return m_pages; }

signals:
    // Devices may have been added; the main window rebuilds its tree.
    void dataChange();

public slots:
    // Goes back one page and shows the buttons again.
    void backClick();
    void onBtnClick();
    void setType(int type);
    void setBtnState(bool enable, bool finished);
    void reject() override;

private:
    void previous();
    void nextOnScanWay(int index);
    void nextOnManualWay(int index);
    void showPage(QWidget *page);

    int m_type = 0;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_buttonBar = nullptr;
    CAddType *m_typePage = nullptr;
    QPointer<CIPFilter> m_rangePage;
    QPointer<CManufacturer> m_manufacturerPage;
    QPointer<CAutoAddDevice> m_scanPage;
    QPointer<CManualAddDevice> m_entryPage;
    QPointer<CAddComplete> m_completionPage;
    QPointer<CManualCheckDevice> m_checkPage;
    QLabel *m_tip = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};
