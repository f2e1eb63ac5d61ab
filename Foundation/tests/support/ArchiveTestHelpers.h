#pragma once

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"

#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A transfer archive over a new memory file.
inline std::unique_ptr<DB_Archive> NewMemoryArchive()
{
    return std::make_unique<DB_Archive>(new CMemFile(), DB_Archive::kModeTransfer);
}

// A read-only archive over the given bytes.
inline std::unique_ptr<DB_Archive> ArchiveOver(const std::vector<uint8_t>& bytes,
                                               int32_t version = DB_Archive::kCurrentVersion,
                                               int32_t mode = DB_Archive::kModeTransfer)
{
    auto* file = new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 0);
    file->Open(O_RDONLY);
    auto archive = std::make_unique<DB_Archive>(file, mode);
    archive->SetVersion(version);
    return archive;
}

// What was written so far (a memory file's zero tail left out).
inline std::vector<uint8_t> WrittenBytes(const DB_Archive& archive)
{
    const auto& file = static_cast<const CMemFile&>(*archive.GetFile());
    if (!file.GetData())
        return {};
    const auto& data = *file.GetData();
    return {data.begin(), data.begin() + file.GetPosition()};
}

// The message of the DB_Exception that `action` throws, or a marker.
inline std::string DBMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DB_Exception& e) {
        return e.GetMessage().c_str();
    } catch (const std::exception& e) {
        return std::string("(other exception) ") + e.what();
    } catch (...) {
        return "(other exception)";
    }
    return "(no exception)";
}

inline std::string Expected(const char* key, const char* file = "<Memory>")
{
    return DB_Exception::LocalizedMessage(key, file).c_str();
}
