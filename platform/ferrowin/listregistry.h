#pragma once
// The lists that reads hand out, kept until their Release call.
//
// A list is one block: the C list record callers see ({count, items}) and the items it points
// to. The registry owns every block it handed out, so a Release with a pointer it never gave (or
// gave for another kind, or already took back) frees nothing and is reported, and lists nobody
// released go with the registry instead of leaking.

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

    std::unordered_map<const void *, std::unique_ptr<Holder>> m_blocks;
};
