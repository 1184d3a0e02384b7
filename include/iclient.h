#pragma once
// The page interface of the monitor client's older pages (the alarm page): the monitor logic
// puts a page into a tab, state and mode and passes notifications and events through these
// calls. Every call has an empty body, because a page overrides only what it reacts to and the
// alarm page reacts to none. The order of the virtual operations is part of the interface.
//
// The namespace is DT here and PV in pvtypes.h: the two interfaces come from different
// generations of the monitor client and are kept apart.

struct __tagDtEventInfo;

namespace DT {

enum TabType : int {
    TabNone = 0,
    TabLive = 1,
};

enum StateType : int {
    StateNone = 0,
};

enum ModeType : int {
    ModeNone = 0,
};

// A notification: what happened (code) and the sender's data for it, valid during the call.
struct _NOTIFY_PARAM
{
    int code;
    void *data;
};

} // namespace DT

class IClient
{
public:
    virtual ~IClient() = default;
    virtual void preSetTab() { }
    virtual void preSetState() { }
    virtual void setTab(DT::TabType tab) { static_cast<void>(tab); }
    virtual void setState(DT::StateType state) { static_cast<void>(state); }
    virtual void setMode(DT::ModeType mode) { static_cast<void>(mode); }
    virtual void init(DT::TabType tab, DT::StateType state, void *context)
    {
        static_cast<void>(tab);
        static_cast<void>(state);
        static_cast<void>(context);
    }
    virtual void unInit(void *context) { static_cast<void>(context); }
    virtual void setNotify(DT::_NOTIFY_PARAM *param) { static_cast<void>(param); }
    virtual void setEvent(__tagDtEventInfo *event, int a, int b)
    {
        static_cast<void>(event);
        static_cast<void>(a);
        static_cast<void>(b);
    }
    virtual void rightControl() { }

protected:
    IClient() = default;
    IClient(const IClient &) = default;
    IClient &operator=(const IClient &) = default;
};
