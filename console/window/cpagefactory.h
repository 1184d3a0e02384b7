#pragma once
// Builds the pages of the main window's stack. The main window asks for each page once, takes
// ownership at once (its page stack becomes the parent) and keeps it as long as it lives. A test
// passes a factory of its own to put recording pages in the real pages' place.

#include <memory>

class CCameraSet;
class CCameraStorageInfo;
class CConfigWizard;
class CDeviceInfo;
class CLogs;
class CServerInfo;
class CServices;
class CUserInfo;

class CPageFactory
{
public:
    CPageFactory();
    virtual ~CPageFactory();
    CPageFactory(const CPageFactory &) = delete;
    CPageFactory &operator=(const CPageFactory &) = delete;

    virtual std::unique_ptr<CConfigWizard> createConfigWizard() const;
    virtual std::unique_ptr<CUserInfo> createUserInfo() const;
    virtual std::unique_ptr<CServices> createServices() const;
    virtual std::unique_ptr<CCameraStorageInfo> createCameraStorageInfo() const;
    virtual std::unique_ptr<CDeviceInfo> createDeviceInfo() const;
    virtual std::unique_ptr<CCameraSet> createCameraSet() const;
    virtual std::unique_ptr<CServerInfo> createServerInfo() const;
    virtual std::unique_ptr<CLogs> createLogs() const;
};
