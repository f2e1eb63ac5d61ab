#pragma once

#include "Descriptors/DD_DragObjectDescriptorList.h"

// The descriptor of a drag of cells or levels: one level descriptor per
// dragged level, in the order the source visited them, and level runs over
// the list positions that mark which levels carry dragged frames. Template
// files store one, so its stored form is a file format.
class DD_DragLevelDescriptorList : public DD_DragObjectDescriptorList {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragLevelDescriptorList() = default;

    // The list's form, then the level runs. Bytes may come from any program:
    // an element that is no level descriptor is damaged data, so GetTags can
    // rely on every element.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    void AddLevelRun(int32_t skip, int32_t length);
    const std::vector<int32_t>& GetLevelRuns() const { return m_levelRuns; }
    // The elements' tags joined in list order.
    virtual std::string GetTags() const;

private:
    std::vector<int32_t> m_levelRuns;
};
