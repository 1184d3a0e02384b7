#include "skinmgr.h"

SkinMgr::SkinMgr() = default;

SkinMgr::~SkinMgr() = default;

QPixmap SkinMgr::getPixmap(
    const QString &section, const QString &file, const QSize &size, int a, int b) const
{
    static_cast<void>(a);
    static_cast<void>(b);
    if (section != QLatin1String("LeftBar")
        || (file != QLatin1String("tree-arrow-open.png")
            && file != QLatin1String("tree-arrow-close.png")))
        return {};
    // Fennick's own image tree (painted at build time); the file name is one of the two above,
    // never a path from outside.
    QPixmap pixmap(QStringLiteral(":/Fennick/") + file);
    if (!pixmap.isNull() && size.isValid() && !size.isEmpty() && size != pixmap.size())
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}
