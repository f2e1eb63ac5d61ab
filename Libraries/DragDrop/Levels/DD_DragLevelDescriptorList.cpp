/*
 * Adds to the descriptor list a flat vector of skip, length entries, stored after the list's own
 * form; GetTags concatenates the elements' tags.
 */
#include "Levels/DD_DragLevelDescriptorList.h"

#include "Archive/DB_Archive.h"
#include "Levels/DD_DragLevelDescriptor.h"

DD_IMPLEMENT_DRAG_TYPE(DD_DragLevelDescriptorList, DD_DragObjectDescriptorList)

void DD_DragLevelDescriptorList::AddLevelRun(int32_t skip, int32_t length)
{
    m_levelRuns.push_back(skip);
    m_levelRuns.push_back(length);
}

std::string DD_DragLevelDescriptorList::GetTags() const
{
    std::string tags;
    for (int32_t i = 0; i < GetCount(); ++i) {
        // A vector level followed by a camera level gives "VECCAM"; an element that is no level
        // descriptor adds nothing.
        if (const auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(GetAt(i)))
            tags += level->GetTag();
    }
    return tags;
}

void DD_DragLevelDescriptorList::Load(DB_Archive& archive)
{
    // Only positions from the count before the load onward are checked, so elements already in the
    // list are left as they are.
    const int32_t before = GetCount();
    DD_DragObjectDescriptorList::Load(archive);
    for (int32_t i = before; i < GetCount(); ++i) {
        if (!dynamic_cast<const DD_DragLevelDescriptor*>(GetAt(i)))
            archive.ThrowUnexpectedData();
    }
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, 4);
    std::vector<int32_t> runs(static_cast<size_t>(count));
    for (int32_t& entry : runs)
        archive >> entry;
    m_levelRuns = std::move(runs);
}

void DD_DragLevelDescriptorList::Save(DB_Archive& archive) const
{
    DD_DragObjectDescriptorList::Save(archive);
    archive << static_cast<int32_t>(m_levelRuns.size());
    for (int32_t entry : m_levelRuns)
        archive << entry;
}
