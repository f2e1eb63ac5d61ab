/*
 * Owns a drag's descriptor, payload and payload builder, and deletes whichever it still holds when
 * destroyed. GetData builds the payload on its first call when there is a builder, then deletes
 * the builder. DetachData and DetachDescriptor pass ownership to the caller and clear the held
 * pointer, so the destructor no longer deletes that object.
 */
#include "Descriptors/DD_DragObject.h"

#include "Archive/CPersistentObjBase.h"
#include "Descriptors/DD_DragDataBuilder.h"
#include "Descriptors/DD_DragObjectDescriptor.h"

DD_DragObject::DD_DragObject(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, uint32_t operationMask)
    : m_descriptor(descriptor), m_data(data), m_operationMask(operationMask)
{
}

DD_DragObject::DD_DragObject(DD_DragDataBuilder* builder, DD_DragObjectDescriptor* descriptor,
                             uint32_t operationMask)
    : m_descriptor(descriptor), m_dataBuilder(builder), m_operationMask(operationMask)
{
}

DD_DragObject::~DD_DragObject()
{
    delete m_data;
    delete m_descriptor;
    delete m_dataBuilder;
}

CPersistentObjBase* DD_DragObject::GetData()
{
    // Built once: a payload detached afterwards is not built again.
    if (!m_data && m_dataBuilder) {
        m_data = m_dataBuilder->Build();
        delete m_dataBuilder;
        m_dataBuilder = nullptr;
    }
    return m_data;
}

CPersistentObjBase* DD_DragObject::DetachData()
{
    CPersistentObjBase* data = GetData();
    m_data = nullptr;
    return data;
}

DD_DragObjectDescriptor* DD_DragObject::DetachDescriptor()
{
    DD_DragObjectDescriptor* descriptor = m_descriptor;
    m_descriptor = nullptr;
    return descriptor;
}
