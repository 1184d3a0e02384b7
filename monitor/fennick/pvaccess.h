#pragma once
// The monitor logic's shared objects. They are created on first use and belong to the monitor
// logic (they go with the application object); callers never delete them.

#include "fennickglobal.h"

class SkinMgr;
class VideoModel;
class ViewGroupListModel;

FENNICK_EXPORT VideoModel *pvVideoModel();
FENNICK_EXPORT ViewGroupListModel *pvViewGroupListModel();
FENNICK_EXPORT SkinMgr *pvSkinMgr();
