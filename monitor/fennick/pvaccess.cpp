#include "pvaccess.h"

#include "skinmgr.h"
#include "videomodel.h"
#include "viewgrouplistmodel.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

// Created on first use as children of the application object, so they go with it; a later
// application (tests create several in turn) gets fresh ones. Without an application object they
// live until the process ends.
template<typename Model>
Model *sharedModel(QPointer<Model> &model)
{
    if (!model)
        model = new Model(QCoreApplication::instance());
    return model.data();
}

} // namespace

VideoModel *pvVideoModel()
{
    static QPointer<VideoModel> model;
    return sharedModel(model);
}

ViewGroupListModel *pvViewGroupListModel()
{
    static QPointer<ViewGroupListModel> model;
    return sharedModel(model);
}

SkinMgr *pvSkinMgr()
{
    // Holds no state and no Qt object, so it may outlive the application.
    static const std::unique_ptr<SkinMgr> skin = std::make_unique<SkinMgr>();
    return skin.get();
}
