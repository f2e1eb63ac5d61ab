#include "Cells/DD_DragSequence.h"

#include "Archive/DB_Archive.h"

#include <memory>

DD_DragSequence::~DD_DragSequence()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_owned[i])
            delete m_entries[i];
    }
}

void DD_DragSequence::Add(CPersistentObjBase* entry, bool owns)
{
    m_entries.push_back(entry);
    m_owned.push_back(owns && entry);
}

CPersistentObjBase* DD_DragSequence::SetOwned(int32_t index, bool owns)
{
    CPersistentObjBase* entry = m_entries[static_cast<size_t>(index)];
    if (entry)
        m_owned[static_cast<size_t>(index)] = owns;
    return entry;
}

void DD_DragSequence::Load(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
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
        std::unique_ptr<CPersistentObjBase> entry(archive.ReadNewObject());
        Add(entry.get(), true);
        entry.release();
    }
}

void DD_DragSequence::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_entries.size());
    for (const CPersistentObjBase* entry : m_entries) {
        archive << (entry == nullptr);
        if (entry)
            archive.WriteObject(entry);
    }
}
