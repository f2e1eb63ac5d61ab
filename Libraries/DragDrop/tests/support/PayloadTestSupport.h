#pragma once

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

inline std::unique_ptr<DB_Archive> NewArchive() { return std::make_unique<DB_Archive>(new CMemFile(), 0); }

inline Bytes WrittenBytes(const DB_Archive& archive)
{
    const auto& file = static_cast<const CMemFile&>(*archive.GetFile());
    if (!file.GetData())
        return {};
    const auto& data = *file.GetData();
    return {data.begin(), data.begin() + file.GetPosition()};
}

inline std::unique_ptr<DB_Archive> ArchiveOver(const Bytes& bytes, int32_t version = DB_Archive::kCurrentVersion)
{
    auto* file = new CMemFile(std::make_shared<Bytes>(bytes), 0);
    file->Open(O_RDONLY);
    auto archive = std::make_unique<DB_Archive>(file, 0);
    archive->SetVersion(version);
    return archive;
}

inline std::string DBMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DB_Exception& e) {
        return e.GetMessage().c_str();
    } catch (...) {
        return "(other exception)";
    }
    return "(no exception)";
}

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
