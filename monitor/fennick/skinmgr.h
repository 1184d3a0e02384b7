#pragma once
// The monitor client's skin images by section and file name.

#include "fennickglobal.h"

#include <QPixmap>
#include <QSize>
#include <QString>

class FENNICK_EXPORT SkinMgr
{
public:
    SkinMgr();
    ~SkinMgr();

    // ("LeftBar", "tree-arrow-open.png" or "tree-arrow-close.png") gives the tree's branch
    // arrows; anything else a null pixmap. An empty `size` keeps the image's own size; the two
    // ints are accepted and not interpreted.
    QPixmap getPixmap(
        const QString &section, const QString &file, const QSize &size, int a, int b) const;
};
