#include "Pasteboard/DD_MemoryPasteboard.h"

void DD_MemoryPasteboard::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_entries.clear();
    AddTypes(types, owner);
}

void DD_MemoryPasteboard::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    for (const std::string& type : types) {
        Entry* entry = Find(type);
        if (!entry) {
            m_entries.emplace_back();
            entry = &m_entries.back();
            entry->type = type;
        }
        // A type added again is promised afresh by its new owner.
        entry->owner = owner;
        entry->data.reset();
        entry->asked = false;
    }
}

bool DD_MemoryPasteboard::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return false;
    entry->data = bytes;
    return true;
}

std::optional<DD_PasteboardBytes> DD_MemoryPasteboard::DataForType(const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return std::nullopt;
    if (!entry->data && !entry->asked && entry->owner) {
        entry->asked = true;
        ++m_promiseRequests;
        entry->owner->ProvideDataForType(*this, type);
        entry = Find(type);
        if (!entry)
            return std::nullopt;
    }
    return entry->data;
}

std::vector<std::string> DD_MemoryPasteboard::Types() const
{
    std::vector<std::string> types;
    for (const Entry& entry : m_entries)
        types.push_back(entry.type);
    return types;
}

DD_MemoryPasteboard::Entry* DD_MemoryPasteboard::Find(const std::string& type)
{
    for (Entry& entry : m_entries) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}
