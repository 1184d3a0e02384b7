#pragma once

#include "creferenceobject.h"

#include <string>

namespace ClientSDK {

// One registered module file with its module id. The module register's pairs and its file
// entry each hold a reference; the object dies with the last one.
class CPluginImplement : public ThreadLib::CReferenceObject
{
public:
    enum Kind {
        KindNew = 0,
        KindAccess = 1, // served by the network layer
        KindDisplay = 3, // served by the codec layer
    };

    CPluginImplement(int moduleId, std::string fileName, int kind);

    // Hand the id and file to the outside layer and log the outcome; negative = refused.
    int RegisterMariskPlugin();
    int RegisterPlevanePlugin();

    int GetModuleId() const { return m_moduleId; }
    const std::string &GetFileName() const { return m_fileName; }
    int GetKind() const { return m_kind; }

protected:
    // An access module leaves the network layer with its last reference (also one whose
    // registration was refused); display modules are never unregistered.
    ~CPluginImplement() override;

private:
    const int m_moduleId;
    const std::string m_fileName;
    const int m_kind;
};

} // namespace ClientSDK
