#pragma once

#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <vector>

#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

// A transfer archive over a new memory file.
inline std::unique_ptr<DB_Archive> NewMemoryArchive()
{
    return std::make_unique<DB_Archive>(new CMemFile(), DB_Archive::kModeTransfer);
}

// What was written so far.
inline std::vector<std::uint8_t> WrittenBytes(const DB_Archive& archive)
{
    const auto& file = static_cast<const CMemFile&>(*archive.GetFile());
    const auto& data = *file.GetData();
    return {data.begin(), data.begin() + file.GetPosition()};
}

// A read-only archive over the given bytes.
inline std::unique_ptr<DB_Archive> ArchiveOver(const std::vector<std::uint8_t>& bytes)
{
    auto* file = new CMemFile(std::make_shared<std::vector<std::uint8_t>>(bytes), 0);
    file->Open(O_RDONLY);
    return std::make_unique<DB_Archive>(file, DB_Archive::kModeTransfer);
}

// Little-endian record building.
inline void PutInt(std::vector<std::uint8_t>& bytes, std::int64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(std::uint64_t(value) >> (8 * i)));
}
