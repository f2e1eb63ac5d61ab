/*
 * Builds archives over memory, and raw byte sequences, for the payload tests.
 */
#pragma once

#include "Foundation/tests/support/ArchiveTestHelpers.h"

// Archives over memory for the payload tests.

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/CMemFile.h"

#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Each call gives a fresh archive over its own empty memory file.
inline std::unique_ptr<DB_Archive> NewArchive() { return std::make_unique<DB_Archive>(new CMemFile(), 0); }

// Appends values in host byte order. str writes a 32-bit length and then the characters, with no
// terminator.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& u8(uint8_t v) { return raw(&v, 1); }
    ByteWriter& u16(uint16_t v) { return raw(&v, 2); }
    ByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    ByteWriter& str(const std::string& s)
    {
        u32(static_cast<uint32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    ByteWriter& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};
