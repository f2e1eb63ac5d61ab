#pragma once

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/DB_ClassIds.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"
#include "Curves/CUIControlPoint.h"

#include <cstring>
#include <memory>
#include <vector>

// Little-endian bytes of stored curves, written field by field.
struct CurveBytes {
    std::vector<uint8_t> bytes;
    CurveBytes& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    CurveBytes& u8(uint8_t v) { return raw(&v, 1); }
    CurveBytes& i16(int16_t v) { return raw(&v, 2); }
    CurveBytes& u16(uint16_t v) { return raw(&v, 2); }
    CurveBytes& u32(uint32_t v) { return raw(&v, 4); }
    CurveBytes& f32(float v) { return raw(&v, 4); }
    CurveBytes& f64(double v) { return raw(&v, 8); }
    // A value-curve key: frame, value, mode, id.
    CurveBytes& key(float frame, float value, int16_t mode, int16_t id)
    {
        return f32(frame).f32(value).i16(mode).i16(id);
    }
    CurveBytes& handle(float frame, float value, int16_t kind) { return f32(frame).f32(value).i16(kind); }
    // A path key: position, index, time, locked in space, locked in time.
    CurveBytes& pathKey(float x, float y, float z, int16_t index, double time, bool space, bool timeLock)
    {
        return f32(x).f32(y).f32(z).i16(index).f64(time).u8(space ? 1 : 0).u8(timeLock ? 1 : 0);
    }
};

// The bytes an object's Save writes (no class tag).
inline std::vector<uint8_t> SavedBytes(const CPersistentObjBase& object)
{
    auto archive = NewMemoryArchive();
    object.Save(*archive);
    return WrittenBytes(*archive);
}

// The object read back from `bytes` through its Load.
template <class T> std::unique_ptr<T> LoadedFrom(const std::vector<uint8_t>& bytes)
{
    auto object = std::make_unique<T>();
    auto archive = ArchiveOver(bytes);
    object->Load(*archive);
    return object;
}

inline CFunctionPoint* KeyOf(CFunctionBase& curve, size_t i) { return curve.GetPoints()[i]; }
