#pragma once

#include "Descriptors/DD_DragObjectDescriptor.h"

#include <vector>

// Descriptors of several things dragged at once, in the order added. Each
// entry carries an owned flag; the list deletes the owned ones. Entries read
// from an archive are owned.
class DD_DragObjectDescriptorList : public DD_DragObjectDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragObjectDescriptorList() = default;
    ~DD_DragObjectDescriptorList() override;
    DD_DragObjectDescriptorList(const DD_DragObjectDescriptorList&) = delete;
    DD_DragObjectDescriptorList& operator=(const DD_DragObjectDescriptorList&) = delete;

    // Count, then each entry tagged. Entries read are appended. Bytes may come
    // from any program: an entry that is no descriptor is damaged data.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual void Add(DD_DragObjectDescriptor* descriptor, bool owns);
    virtual int32_t GetCount() const { return static_cast<int32_t>(m_descriptors.size()); }
    // The index must be below GetCount.
    virtual DD_DragObjectDescriptor* GetAt(int32_t index) const { return m_descriptors[static_cast<size_t>(index)]; }
    // Returns the entry; clearing the flag hands it to the caller.
    virtual DD_DragObjectDescriptor* SetOwned(int32_t index, bool owns);

private:
    std::vector<DD_DragObjectDescriptor*> m_descriptors;
    std::vector<bool> m_owned;
};
