#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Descriptors/DD_DragObjectType.h"
#include "Descriptors/DD_DragTypeTest.h"

#include <cstdint>
#include <string>

// What one drag carries, described small enough to be read by every window
// the pointer passes over. The stored form of a plain descriptor is its
// class tag alone.
class DD_DragObjectDescriptor : public CPersistentObjBase {
public:
    DD_DragObjectDescriptor() = default;
    ~DD_DragObjectDescriptor() override = default;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    static const DD_DragObjectType& GetClassType();
    virtual std::string GetType() const;
    virtual int32_t GetTypeId() const;
    // Of that kind or of a kind derived from it.
    virtual bool IsKindOf(const DD_DragObjectType& kind) const;
    virtual bool IsKindOf(const DD_DragObjectDescriptor& other) const;
    // Exactly of that kind.
    virtual bool IsA(const DD_DragObjectType& kind) const;
    virtual bool IsA(const DD_DragObjectDescriptor& other) const;
};
