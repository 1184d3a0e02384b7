#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// A fresh data root for one test: a temporary folder that ORVANE_DATA_ROOT points at while the
// object lives. The previous value comes back and the folder is removed on destruction.
class TempDataRoot
{
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot &) = delete;
    TempDataRoot &operator=(const TempDataRoot &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace TestSupport
