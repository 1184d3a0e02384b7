#pragma once
// Records that travel in queued signals between threads.

#include "dtrecords.h"

#include <QMetaType>

Q_DECLARE_METATYPE(DT_DEVICE_PARAM)
Q_DECLARE_METATYPE(DT_DEVICE_NET_PARAM)

// Registers the records under their type names; call once before connecting a queued signal that
// carries one.
inline void dtRegisterMetaTypes()
{
    qRegisterMetaType<DT_DEVICE_PARAM>("DT_DEVICE_PARAM");
    qRegisterMetaType<DT_DEVICE_NET_PARAM>("DT_DEVICE_NET_PARAM");
}
