#pragma once

#include <cstdint>

class CPersistentObjBase;
class DD_DragObjectDescriptor;

// A drop adapter lent a drag object's parts for one drop: they go back to
// the drag object, which still owns them, however the drop ends.
template <class Adapter> class DD_LentAdapter {
public:
    DD_LentAdapter(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, uint32_t mask)
        : m_adapter(data, descriptor, mask)
    {
    }
    ~DD_LentAdapter()
    {
        m_adapter.DetachData();
        m_adapter.DetachDescriptor();
    }
    DD_LentAdapter(const DD_LentAdapter&) = delete;
    DD_LentAdapter& operator=(const DD_LentAdapter&) = delete;
    Adapter* operator->() { return &m_adapter; }

private:
    Adapter m_adapter;
};
