#pragma once
// Types the monitor client and its windows exchange: the tab, state and mode a window is put in,
// the notification record a page sends to the monitor logic, and IChild, the interface every
// window and page of the monitor client offers on top of its widget.
//
// The enums carry a fixed int underlying type, so a value the monitor logic passes that has no
// name here still arrives unchanged (PV::ModeType(2)). The interface's virtual operations keep
// their order: classes built against this header take their slots from it.

namespace PV {

enum TabType : int {
    TabNone = 0,
    TabLive = 1, // the live picture; the console's previews open their window on it
};

enum StateType : int {
    StateNone = 0,
};

enum ModeType : int {
    ModeNone = 0,
};

// A notification to the monitor logic: the code says what happened, data points at the sender's
// own object for it (see the sender), valid only during the call.
struct _NOTIFY_PARAM
{
    int code;
    void *data;
};

} // namespace PV

// Every call has an empty default body: a window overrides only what it reacts to.
class IChild
{
public:
    virtual ~IChild() = default;
    // Announce a change of tab or state before it is made, so the window can let go of what
    // belongs to the old one.
    virtual void preSetTab() { }
    virtual void preSetState() { }
    virtual void setTab(PV::TabType tab) { static_cast<void>(tab); }
    virtual void setState(PV::StateType state) { static_cast<void>(state); }

protected:
    IChild() = default;
    IChild(const IChild &) = default;
    IChild &operator=(const IChild &) = default;
};
