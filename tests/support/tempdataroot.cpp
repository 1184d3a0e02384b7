/*
 * Remembers the data root variable's value and whether it was set, points it at a temporary
 * folder, and restores either the value or the unset state.
 */
#include "tempdataroot.h"

#include "orvanepaths.h"

namespace TestSupport {

TempDataRoot::TempDataRoot()
    : m_previous(qgetenv(Orvane::DataRootVariable))
    , m_hadPrevious(qEnvironmentVariableIsSet(Orvane::DataRootVariable))
{
    if (m_dir.isValid())
        qputenv(Orvane::DataRootVariable, m_dir.path().toLocal8Bit());
}

TempDataRoot::~TempDataRoot()
{
    if (m_hadPrevious)
        qputenv(Orvane::DataRootVariable, m_previous);
    else
        qunsetenv(Orvane::DataRootVariable);
}

} // namespace TestSupport
