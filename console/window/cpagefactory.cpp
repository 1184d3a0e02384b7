/*
 * Creates each page of the main window without a parent and hands it over as a unique_ptr, so the
 * caller owns it until it passes it on. The page headers are included here because make_unique
 * needs the complete types, which the factory's own header only declares.
 */
#include "cpagefactory.h"

#include "cameras/ccameraset.h"
#include "cameras/ccamerastorageinfo.h"
#include "cconfigwizard.h"
#include "core/clogs.h"
#include "core/cserverinfo.h"
#include "core/cservices.h"
#include "hardware/cdeviceinfo.h"
#include "users/cuserinfo.h"

CPageFactory::CPageFactory() = default;
CPageFactory::~CPageFactory() = default;

// Virtual like its siblings, so a derived factory can return a subclass of the page.
std::unique_ptr<CConfigWizard> CPageFactory::createConfigWizard() const
{
    return std::make_unique<CConfigWizard>();
}

std::unique_ptr<CUserInfo> CPageFactory::createUserInfo() const
{
    return std::make_unique<CUserInfo>();
}

std::unique_ptr<CServices> CPageFactory::createServices() const
{
    return std::make_unique<CServices>();
}

std::unique_ptr<CCameraStorageInfo> CPageFactory::createCameraStorageInfo() const
{
    return std::make_unique<CCameraStorageInfo>();
}

std::unique_ptr<CDeviceInfo> CPageFactory::createDeviceInfo() const
{
    return std::make_unique<CDeviceInfo>();
}

std::unique_ptr<CCameraSet> CPageFactory::createCameraSet() const
{
    return std::make_unique<CCameraSet>();
}

std::unique_ptr<CServerInfo> CPageFactory::createServerInfo() const
{
    return std::make_unique<CServerInfo>();
}

std::unique_ptr<CLogs> CPageFactory::createLogs() const
{
    return std::make_unique<CLogs>();
}
