#pragma once
// The lists that reads hand out, kept until their Release call.
//
// A list is one block: the C list record callers see ({count, items}) and the items it points
// to. The registry owns every block it handed out, so a Release with a pointer it never gave (or
// gave for another kind, or already took back) frees nothing and is reported, and lists nobody
// released go with the registry instead of leaking.

#include "dtrecords.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class ListRegistry
{
public:
    // A new list of `records` (each cut or zero-padded to the record's size), or null when there
    // are none: an empty result is never an empty list.
    template<class List, class Record>
    List *hand(const std::vector<QByteArray> &records)
    {
        if (records.empty())
            return nullptr;
        auto block = std::make_unique<Block<List, Record>>();
        block->items.resize(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::size_t size
                = std::min(sizeof(Record), static_cast<std::size_t>(records[i].size()));
            std::memcpy(static_cast<void *>(&block->items[i]), records[i].constData(), size);
        }
        block->list.count = static_cast<decltype(block->list.count)>(block->items.size());
        block->list.items = block->items.data();
        List *list = &block->list;
        m_blocks.emplace(list, std::move(block));
        return list;
    }

    // A new list of view groups (`groups`, each cut or zero-padded to the record's size), whose
    // group i points at the views `views[i]` inside the same block; or null when there are no
    // groups. Every view comes out with no layouts.
    DT_VIEW_GROUP_LIST *handViewGroups(
        const std::vector<QByteArray> &groups, const std::vector<std::vector<QByteArray>> &views)
    {
        if (groups.empty())
            return nullptr;
        auto block = std::make_unique<ViewGroupBlock>();
        block->items.resize(groups.size());
        block->views.resize(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            DT_VIEW_GROUP &group = block->items[g];
            copyRecord(&group, groups[g]);
            const std::vector<QByteArray> &groupViews
                = g < views.size() ? views[g] : std::vector<QByteArray>();
            std::vector<DT_VIEW_DATA> &kept = block->views[g];
            kept.resize(groupViews.size());
            for (std::size_t v = 0; v < groupViews.size(); ++v) {
                copyRecord(&kept[v], groupViews[v]);
                kept[v].layouts = nullptr;
                kept[v].layoutCount = 0;
            }
            // Stored bytes never hold a pointer of this process: these two come from the block.
            group.views = kept.empty() ? nullptr : kept.data();
            group.viewCount = static_cast<int32_t>(kept.size());
        }
        block->list.count = static_cast<int32_t>(block->items.size());
        block->list.items = block->items.data();
        DT_VIEW_GROUP_LIST *list = &block->list;
        m_blocks.emplace(list, std::move(block));
        return list;
    }

    // Frees a list handed out as a List. False when the pointer is not such a list.
    template<class List>
    bool take(const List *list)
    {
        const auto found = m_blocks.find(list);
        if (found == m_blocks.end() || found->second->listType() != typeid(List))
            return false;
        m_blocks.erase(found);
        return true;
    }

    std::size_t outstanding() const { return m_blocks.size(); }

private:
    struct Holder
    {
        virtual ~Holder() = default;
        virtual const std::type_info &listType() const = 0;
    };

    template<class List, class Record>
    struct Block : Holder
    {
        const std::type_info &listType() const override { return typeid(List); }
        List list {};
        std::vector<Record> items;
    };

    struct ViewGroupBlock : Holder
    {
        const std::type_info &listType() const override { return typeid(DT_VIEW_GROUP_LIST); }
        DT_VIEW_GROUP_LIST list {};
        std::vector<DT_VIEW_GROUP> items;
        std::vector<std::vector<DT_VIEW_DATA>> views; // views[g] belong to items[g]
    };

    template<class Record>
    static void copyRecord(Record *record, const QByteArray &bytes)
    {
        *record = Record {};
        const std::size_t size = std::min(sizeof(Record), static_cast<std::size_t>(bytes.size()));
        std::memcpy(static_cast<void *>(record), bytes.constData(), size);
    }

    std::unordered_map<const void *, std::unique_ptr<Holder>> m_blocks;
};
