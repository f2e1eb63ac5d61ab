/*
 * Test helpers for stored objects: they write an object's body alone or with its class tag through
 * a memory archive and return the bytes, load a body from bytes at a chosen version, build byte
 * streams by hand and register the stored classes.
 */
#pragma once

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "Archive/CPersistentObjBase.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <cstdint>
#include <vector>

// The body an object writes with Save (no class tag).
inline std::vector<uint8_t> BodyBytes(const CPersistentObjBase& object)
{
    auto archive = NewMemoryArchive();
    object.Save(*archive);
    return WrittenBytes(*archive);
}

// The object with its class tag, as palettes and snapshots write it.
inline std::vector<uint8_t> TaggedBytes(const CPersistentObjBase& object)
{
    auto archive = NewMemoryArchive();
    archive->WriteObject(&object);
    return WrittenBytes(*archive);
}

// Reads at version 31 unless told otherwise.
inline void LoadBody(CPersistentObjBase& object, const std::vector<uint8_t>& bytes, int32_t version = 31)
{
    auto archive = ArchiveOver(bytes, version);
    object.Load(*archive);
}

struct ByteWriter {
    std::vector<uint8_t> bytes;
    ByteWriter& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // Writes the low byte first, so values come out little-endian: U16(0x1234) gives 0x34 then
    // 0x12.
    ByteWriter& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    ByteWriter& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    ByteWriter& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
    ByteWriter& F64(double d)
    {
        uint64_t v;
        static_assert(sizeof v == sizeof d);
        // Copies the double's bits unchanged into an integer so they are written as a
        // little-endian 64-bit value.
        __builtin_memcpy(&v, &d, sizeof v);
        return U64(v);
    }
    ByteWriter& Str(const char* s)
    {
        const std::string text(s);
        // A 32-bit length followed by the characters, with no terminator.
        U32(uint32_t(text.size()));
        for (char c : text)
            U8(uint8_t(c));
        return *this;
    }
};

// Registers the stored classes once per test program.
struct GraphicsTypesRegistered {
    GraphicsTypesRegistered() { Graphics_RegisterPersistentTypes(); }
};
