#pragma once

#include "Drag/TL_DragObjectTypes.h"

#include <vector>

class DD_DragObjectType;

// The drag layer's types a timeline view accepts, in the order receivers
// register them. The types are static objects, not owned.
class TL_DDDragObjectTypes : public TL_DragObjectTypes {
public:
    void Add(const DD_DragObjectType* type) { m_types.push_back(type); }
    int GetCount() const { return static_cast<int>(m_types.size()); }
    const DD_DragObjectType* GetAt(int index) const { return m_types[static_cast<size_t>(index)]; }

private:
    std::vector<const DD_DragObjectType*> m_types;
};
