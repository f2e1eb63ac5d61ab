#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <vector>

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"
#include "Persistent/BM_ZVXBitmap.h"

// A stored bitmap record of any content: it loads or throws, nothing else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto* file = new CMemFile(std::make_shared<std::vector<std::uint8_t>>(data, data + size), 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    BM_ZVXBitmap bitmap;
    try {
        bitmap.Load(archive);
    } catch (const DB_Exception&) {
    } catch (const CFileException&) {
    }
    return 0;
}
