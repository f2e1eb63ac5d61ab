#pragma once

#include <cstdint>

class CPersistentObjBase;
class DD_DragDataBuilder;
class DD_DragObjectDescriptor;

// The drag operations as the window system counts them.
enum : uint32_t {
    DD_OperationNone = 0,
    DD_OperationCopy = 1,
    DD_OperationLink = 2,
    DD_OperationGeneric = 4,
    DD_OperationPrivate = 8,
    DD_OperationMove = 16,
    DD_OperationAll = 31,
};

// What one drag carries: a descriptor, a payload (perhaps built on first
// request) and the operations the source allows. It owns what it holds until
// a holder detaches it.
class DD_DragObject {
public:
    DD_DragObject() = default;
    // Takes both objects.
    DD_DragObject(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, uint32_t operationMask);
    // Takes the builder; the payload is built on first request.
    DD_DragObject(DD_DragDataBuilder* builder, DD_DragObjectDescriptor* descriptor, uint32_t operationMask);
    virtual ~DD_DragObject();
    DD_DragObject(const DD_DragObject&) = delete;
    DD_DragObject& operator=(const DD_DragObject&) = delete;

    DD_DragObjectDescriptor* GetDescriptor() const { return m_descriptor; }
    // Null when there is neither a payload nor a builder.
    CPersistentObjBase* GetData();
    // The payload, which the caller then owns.
    CPersistentObjBase* DetachData();
    DD_DragObjectDescriptor* DetachDescriptor();
    uint32_t GetOperationMask() const { return m_operationMask; }
    bool HasData() const { return m_data != nullptr; }

protected:
    DD_DragObjectDescriptor* m_descriptor = nullptr;
    CPersistentObjBase* m_data = nullptr;
    DD_DragDataBuilder* m_dataBuilder = nullptr;
    uint32_t m_operationMask = 0;
};
