/*
 * Feeds fuzz bytes to BM_ZVXBitmap::Load through an in-memory archive. Whatever loads is saved
 * into a second memory archive and loaded again, and the process traps when the two maps differ in
 * type, size, pitch or bytes. ArchiveOver wraps a shared byte vector as a read-only transfer
 * archive; SameMap is the comparison.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <vector>

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Bitmap/BM_Bitmap.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"
#include "Persistent/BM_ZVXBitmap.h"

namespace {

std::unique_ptr<DB_Archive> ArchiveOver(std::shared_ptr<std::vector<std::uint8_t>> bytes)
{
    auto* file = new CMemFile(std::move(bytes), 0);
    file->Open(O_RDONLY);
    return std::make_unique<DB_Archive>(file, DB_Archive::kModeTransfer);
}

bool SameMap(const BM_Bitmap& a, const BM_Bitmap& b)
{
    return a.GetPixelFormat() == b.GetPixelFormat() && a.GetWidth() == b.GetWidth() &&
           a.GetHeight() == b.GetHeight() && a.GetRowBytes() == b.GetRowBytes() &&
           a.GetBufferSize() == b.GetBufferSize() && std::memcmp(a.GetPixels(), b.GetPixels(), a.GetBufferSize()) == 0;
}

} // namespace

// A stored bitmap record of any content, as a bitmap drawing reads it: it
// loads or throws, nothing else. What loads must save and load back to the
// same map (type, size, pitch and bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto archive = ArchiveOver(std::make_shared<std::vector<std::uint8_t>>(data, data + size));
    BM_ZVXBitmap bitmap;
    try {
        bitmap.Load(*archive);
    } catch (const DB_Exception&) {
        return 0;
    } catch (const CFileException&) {
        return 0;
    }
    // A record with a zero or negative size loads no map, so there is nothing to round-trip.
    if (!bitmap.GetBitmap())
        return 0;
    auto written = std::make_shared<std::vector<std::uint8_t>>();
    {
        DB_Archive out(new CMemFile(), DB_Archive::kModeTransfer);
        bitmap.Save(out);
        const auto& file = static_cast<const CMemFile&>(*out.GetFile());
        // Copies only up to the write position, the end of what Save wrote.
        written->assign(file.GetData()->begin(), file.GetData()->begin() + std::ptrdiff_t(file.GetPosition()));
    }
    BM_ZVXBitmap again;
    // No try here: a record this code has saved must load back, so an exception escapes and the
    // fuzzer reports it.
    again.Load(*ArchiveOver(written));
    if (!again.GetBitmap() || !SameMap(*bitmap.GetBitmap(), *again.GetBitmap()))
        __builtin_trap();
    return 0;
}
