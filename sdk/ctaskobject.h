#pragma once

#include "creferenceidobject.h"

namespace ClientSDK {

// Everything the SDK does over time for a caller, named by its id (the task handle).
class CTaskObject : public ThreadLib::CReferenceIdObject
{
public:
    // Task types.
    enum Type {
        TypeRequest = 0, // parameter or synchronous request, local recording, picture download
        TypeRealplay = 1,
        TypePlayback = 2,
        TypePlayFile = 3,
        TypePlayStream = 4,
        TypeDownload = 5,
        TypeRecordSearch = 7,
        TypeAlarm = 10,
        TypeControl = 20,
        TypeEvent = 21,
    };

    explicit CTaskObject(int type = TypeRequest);

    int m_type;

protected:
    ~CTaskObject() override;
};

} // namespace ClientSDK
