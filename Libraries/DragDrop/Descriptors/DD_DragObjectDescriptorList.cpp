/*
 * Keeps two parallel vectors in step, the descriptors and their owned flags. Add pushes one of
 * each, so any index valid for one is valid for the other. The destructor deletes only the flagged
 * entries, and Load flags every entry it reads.
 */
#include "Descriptors/DD_DragObjectDescriptorList.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"

DD_IMPLEMENT_DRAG_TYPE(DD_DragObjectDescriptorList, DD_DragObjectDescriptor)

DD_DragObjectDescriptorList::~DD_DragObjectDescriptorList()
{
    for (size_t i = 0; i < m_descriptors.size(); ++i) {
        if (m_owned[i])
            delete m_descriptors[i];
    }
}

void DD_DragObjectDescriptorList::Add(DD_DragObjectDescriptor* descriptor, bool owns)
{
    m_descriptors.push_back(descriptor);
    m_owned.push_back(owns);
}

DD_DragObjectDescriptor* DD_DragObjectDescriptorList::SetOwned(int32_t index, bool owns)
{
    m_owned[static_cast<size_t>(index)] = owns;
    return m_descriptors[static_cast<size_t>(index)];
}

void DD_DragObjectDescriptorList::Load(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // A zero or negative count reads as an empty list, and nothing is appended.
    if (count <= 0)
        return;
    // Every entry takes at least its 2-byte class tag.
    archive.CheckCount(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        auto descriptor = DB_ReadNewObjectOf<DD_DragObjectDescriptor>(archive);
        // The smart pointer keeps the new entry until Add has stored it with its owned flag set.
        // Only after that does the list become its sole deleter.
        Add(descriptor.get(), true);
        descriptor.release();
    }
}

void DD_DragObjectDescriptorList::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_descriptors.size());
    for (const DD_DragObjectDescriptor* descriptor : m_descriptors)
        archive.WriteObject(descriptor);
}
