#include "fennick.h"

Fennick::Fennick() = default;

Fennick::~Fennick() = default;

Fennick *Fennick::instance()
{
    // Never destroyed: pages may still notify while the application object goes.
    static Fennick *const fennick = new Fennick;
    return fennick;
}

bool Fennick::init(QApplication *app)
{
    static_cast<void>(app);
    return true;
}

void Fennick::setNotifyHandler(NotifyHandler handler)
{
    m_notifyHandler = std::move(handler);
}

void Fennick::notify(PV::_NOTIFY_PARAM *param)
{
    if (param && m_notifyHandler)
        m_notifyHandler(param);
}

#include "moc_fennick.cpp"
