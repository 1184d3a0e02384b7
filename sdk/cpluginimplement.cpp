/*
 * Passes one module's id and file name to the layer that serves its kind. Construction only stores
 * the values; registering is a separate call, whose result tells the caller whether to keep the
 * object. Destruction takes an access module out of the network layer again.
 */
#include "cpluginimplement.h"

#include "mariskmodules.h"
#include "plevanemodules.h"
#include "sdktrace.h"

#include "corvath.h"

namespace ClientSDK {

CPluginImplement::CPluginImplement(int moduleId, std::string fileName, int kind)
    : m_moduleId(moduleId)
    , m_fileName(std::move(fileName))
    , m_kind(kind)
{
}

CPluginImplement::~CPluginImplement()
{
    if (m_kind == KindAccess)
        UnRegisterMariskLibrary(m_moduleId);
}

int CPluginImplement::RegisterMariskPlugin()
{
    const int result = RegisterMariskLibrary(m_moduleId, m_fileName.c_str());
    const auto id = static_cast<unsigned>(m_moduleId);
    if (result >= 0)
        sdkLog(KW_LOG_INFO, "ClientSDK::CPluginImplement::RegisterMariskPlugin",
            "Succeed to Register Marisk Plugin ID=%u, File=%s\n", id, m_fileName.c_str());
    else
        sdkLog(KW_LOG_ERROR, "ClientSDK::CPluginImplement::RegisterMariskPlugin",
            "Cannot Register Marisk Plugin ID=%u, File=%s\n", id, m_fileName.c_str());
    return result;
}

int CPluginImplement::RegisterPlevanePlugin()
{
    const int result = RegisterPlevaneLibrary(m_moduleId, m_fileName.c_str());
    // Only a refusal is logged here; a success shows in the returned value alone.
    if (result < 0)
        sdkLog(KW_LOG_ERROR, "ClientSDK::CPluginImplement::RegisterPlevanePlugin",
            "Cannot Register Plevane Plugin ID=%u, File=%s\n", static_cast<unsigned>(m_moduleId),
            m_fileName.c_str());
    return result;
}

} // namespace ClientSDK
