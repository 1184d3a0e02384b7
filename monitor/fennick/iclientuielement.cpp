/*
 * Default bodies for a page: the life-cycle, notification and event calls discard their arguments,
 * and the control and menu getters return null, so an override may skip the base call. setMode()
 * is the exception, because mode() reads what it stores. notify() is the way out, through the
 * Fennick singleton.
 */
#include "iclientuielement.h"

#include "fennick.h"

IClientUiElement::~IClientUiElement() = default;

void IClientUiElement::setMode(PV::ModeType mode)
{
    m_mode = mode;
}

void IClientUiElement::init(PV::TabType tab, PV::StateType state, void *context)
{
    static_cast<void>(tab);
    static_cast<void>(state);
    static_cast<void>(context);
}

void IClientUiElement::unInit(void *context)
{
    static_cast<void>(context);
}

void IClientUiElement::setNotify(PV::_NOTIFY_PARAM *param)
{
    static_cast<void>(param);
}

void IClientUiElement::setEvent(__tagDtEventInfo *event, int a, int b)
{
    static_cast<void>(event);
    static_cast<void>(a);
    static_cast<void>(b);
}

QWidget *IClientUiElement::rightControl()
{
    return nullptr;
}

QMenu *IClientUiElement::menu()
{
    return nullptr;
}

void IClientUiElement::notify(PV::_NOTIFY_PARAM *param)
{
    Fennick::instance()->notify(param);
}
