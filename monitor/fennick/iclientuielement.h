#pragma once
// The page interface of the monitor client's newer pages (the left bar): IChild's tab and state
// calls, then the page's own mode, life-cycle, notification and event calls. Every call has a
// body, so a page overrides only what it reacts to. The order of the virtual operations is part
// of the interface.

#include "fennickglobal.h"

#include <pvtypes.h>

class QMenu;
class QWidget;
struct __tagDtEventInfo;

class FENNICK_EXPORT IClientUiElement : public IChild
{
public:
    ~IClientUiElement() override;

    // Keeps the mode (mode()).
    virtual void setMode(PV::ModeType mode);
    virtual void init(PV::TabType tab, PV::StateType state, void *context);
    virtual void unInit(void *context);
    virtual void setNotify(PV::_NOTIFY_PARAM *param);
    virtual void setEvent(__tagDtEventInfo *event, int a, int b);
    // The page's own controls for the main frame's right side, and its menu; none by default.
    virtual QWidget *rightControl();
    virtual QMenu *menu();

    PV::ModeType mode() const { return m_mode; }

protected:
    IClientUiElement() = default;

    // Hands `param` to the monitor logic, synchronously.
    void notify(PV::_NOTIFY_PARAM *param);

private:
    PV::ModeType m_mode = PV::ModeNone;
};
