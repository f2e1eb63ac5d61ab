// Opens arbitrary bytes as a blob-store file and reads every blob its index
// names. Open may refuse the file; a crash, a leak, an overflow or a read
// past a blob is a finding.

#include "Streams/UT_BlobStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/quenlo-blobfuzz-" + std::to_string(::getpid());
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    UT_BlobStream store;
    store.GetStream().SetMemoryMode(false);
    if (store.Open(UT_String(std::string_view(path)), true)) {
        // Ids worth asking for: the first bytes of the input, and a few fixed.
        std::vector<std::int32_t> ids = {-2, -1, 0, 1, 5};
        for (size_t i = 0; i + 4 <= size && ids.size() < 16; i += 4)
            ids.push_back(static_cast<std::int32_t>(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                                                    (static_cast<std::uint32_t>(data[i + 3]) << 24)));
        for (const std::int32_t id : ids) {
            const std::uint32_t length = store.LengthOfBlob(id);
            if (length == 0xFFFFFFFFu || length > size)
                continue;
            std::vector<std::uint8_t> buffer(length);
            store.ReadBlob(id, buffer.data());
        }
        store.Close(false);
    }
    ::unlink(path.c_str());
    return 0;
}
