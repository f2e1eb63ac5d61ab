#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CPersistentObjBase;
class DB_Archive;

// The entries of a payload container with one owned flag each: what Load
// reads is owned, the destructor deletes what is owned.
class DD_OwnedEntries {
public:
    DD_OwnedEntries() = default;
    ~DD_OwnedEntries();
    DD_OwnedEntries(const DD_OwnedEntries&) = delete;
    DD_OwnedEntries& operator=(const DD_OwnedEntries&) = delete;

    void Add(CPersistentObjBase* entry, bool owns) { m_entries.push_back(entry), m_owned.push_back(owns); }
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    CPersistentObjBase* GetAt(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }
    bool IsOwned(int32_t index) const { return m_owned[static_cast<size_t>(index)]; }
    void SetOwnedFlag(int32_t index, bool owns) { m_owned[static_cast<size_t>(index)] = owns; }

    // Count (0 or less reads as none; more than the bytes left is refused
    // before anything is made), then per entry an absent flag and the tagged
    // entry. `keep` may refuse an entry read, which is then deleted and
    // stands as a null.
    void Load(DB_Archive& archive, const std::function<bool(const CPersistentObjBase&)>& keep = {});
    void Save(DB_Archive& archive) const;

private:
    std::vector<CPersistentObjBase*> m_entries;
    std::vector<bool> m_owned;
};
