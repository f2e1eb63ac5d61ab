// Feeds arbitrary bytes to the object archive: the first byte picks the
// format version and what is read, the rest is the archive body. Anything but
// a DB_Exception (or a crash, leak or overflow) is a finding.

#include "tests/support/ArchiveFixtures.h"

#include "Archive/CFileIO.h"
#include "Archive/DB_ContainerStreams.h"
#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"

#include <fcntl.h>

namespace {

// Everything read stays alive until the archive is done: later references
// may point into it.
struct Loaded {
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    std::vector<std::vector<UT_SharePtr<FxLeaf>>> lists;
};

void ReadAll(DB_Archive& archive, uint8_t selector, Loaded& loaded)
{
    if (selector & 0x10) {
        CFileIO::ReadHeader(archive, 0);
    }
    for (int step = 0; step < 64 && archive.GetRemaining() > 0; ++step) {
        switch ((selector >> 5) + step % 3) {
        case 0:
        case 3:
            loaded.objects.emplace_back(archive.ReadNewObject());
            break;
        case 1:
        case 4:
            loaded.objects.emplace_back(archive.ReadNewObjectRegistered());
            break;
        default: {
            loaded.lists.emplace_back();
            archive >> loaded.lists.back();
            std::map<int32_t, UT_String> map;
            archive >> map;
            std::string bytes;
            archive >> bytes;
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterArchiveFixtures();
    if (size < 1)
        return 0;
    static const int32_t kVersions[] = {31, 30, 27, 25};
    const uint8_t selector = data[0];

    auto* file = new CMemFile(0);
    file->SetBytes(data + 1, static_cast<uint32_t>(size - 1), 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    archive.SetVersion(kVersions[selector & 3]);

    Loaded loaded;
    try {
        ReadAll(archive, selector, loaded);
    } catch (const DB_Exception&) {
    }
    return 0;
}
