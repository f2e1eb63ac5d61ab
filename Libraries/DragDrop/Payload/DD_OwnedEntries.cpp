/*
 * Holds payload entries side by side with an owned bit for each. Load appends what it reads,
 * marked owned, and the destructor deletes each entry marked owned.
 */
#include "Payload/DD_OwnedEntries.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"

#include <memory>

DD_OwnedEntries::~DD_OwnedEntries()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_owned[i])
            delete m_entries[i];
    }
}

void DD_OwnedEntries::Load(DB_Archive& archive, const std::function<bool(const CPersistentObjBase&)>& keep)
{
    int32_t count = 0;
    archive >> count;
    // A zero or negative count reads as no entries and leaves existing ones as they are.
    if (count <= 0)
        return;
    // Each entry takes at least its absent flag.
    archive.CheckCount(count, 1);
    for (int32_t i = 0; i < count; ++i) {
        bool absent = true;
        archive >> absent;
        if (absent) {
            Add(nullptr, false);
            continue;
        }
        // A refused or unreadable entry becomes a null, stored unowned; the unique_ptr deletes a
        // refused one.
        std::unique_ptr<CPersistentObjBase> entry(archive.ReadNewObject());
        if (entry && keep && !keep(*entry))
            entry.reset();
        const bool owned = entry != nullptr;
        Add(entry.release(), owned);
    }
}

void DD_OwnedEntries::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_entries.size());
    for (const CPersistentObjBase* entry : m_entries) {
        // True means absent, the same flag Load reads before each entry.
        archive << (entry == nullptr);
        if (entry)
            archive.WriteObject(entry);
    }
}
