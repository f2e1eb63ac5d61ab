/*
 * Keeps one entry per type in a vector. AddTypes creates or resets entries, SetData fills them and
 * DataForType reads them, asking an entry's owner at most once per declaration.
 */
#include "Pasteboard/DD_PromisedTypes.h"

void DD_PromisedTypes::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_entries.clear();
    AddTypes(types, owner);
}

void DD_PromisedTypes::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    for (const std::string& type : types) {
        // A type already present keeps its place but gets the new owner and loses its data, so a
        // type listed twice in one call still has only one entry.
        Entry* entry = Find(type);
        if (!entry) {
            m_entries.emplace_back();
            entry = &m_entries.back();
            entry->type = type;
        }
        entry->owner = owner;
        entry->data.reset();
        entry->asked = false;
    }
}

bool DD_PromisedTypes::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return false;
    entry->data = bytes;
    return true;
}

std::optional<DD_PasteboardBytes> DD_PromisedTypes::DataForType(DD_Pasteboard& pasteboard, const std::string& type)
{
    Entry* entry = Find(type);
    if (!entry)
        return std::nullopt;
    // For a declared type with an owner and no data, the first read asks the owner and counts one
    // request. If the owner sets nothing, later reads return empty without asking again.
    if (!entry->data && !entry->asked && entry->owner) {
        entry->asked = true;
        ++m_promiseRequests;
        // The owner may declare or add types while it answers, which moves
        // the entries (and could free a caller's string taken from one).
        const std::string wanted = type;
        entry->owner->ProvideDataForType(pasteboard, wanted);
        entry = Find(wanted);
        if (!entry)
            return std::nullopt;
    }
    return entry->data;
}

std::vector<std::string> DD_PromisedTypes::Types() const
{
    std::vector<std::string> types;
    for (const Entry& entry : m_entries)
        types.push_back(entry.type);
    return types;
}

void DD_PromisedTypes::ForgetOwners()
{
    // Stored data stays readable; only promises not yet kept can no longer be fulfilled.
    for (Entry& entry : m_entries)
        entry.owner = nullptr;
}

DD_PromisedTypes::Entry* DD_PromisedTypes::Find(const std::string& type)
{
    for (Entry& entry : m_entries) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}
