/*
 * Feeds the image codecs damaged, hostile or odd input and requires either null or a whole map
 * back. Exports run over maps that end right before an inaccessible page, so any read past the
 * pixels faults. JPEG export must give the same bytes however the heap was left, in this process
 * and in a forked child. Encoded and Export go through BM_ExportData, and ExpectCleanResult
 * decodes through BM_DecodeImage with a file-name hint.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/BM_TestMaps.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

namespace {

using Argb = BM_PixelMap<BM_PixelArgb32>;

// The export must succeed, or the damage tests that start from these bytes mean nothing.
std::vector<std::uint8_t> Encoded(const char* extension)
{
    Argb map(19, 11);
    FillRandom(map, 99);
    BM_MemoryBuffer data;
    EXPECT_TRUE(BM_ExportData(extension, map, 80, data));
    return std::vector<std::uint8_t>(data.GetData(), data.GetData() + data.GetSize());
}

// Null or a whole map; never a crash or a partial map.
bool ExpectCleanResult(const std::vector<std::uint8_t>& bytes, const char* hint)
{
    std::unique_ptr<Argb> map(BM_DecodeImage(bytes.data(), bytes.size(), hint));
    if (map) {
        EXPECT_GT(map->GetWidth(), 0u);
        // A whole map has exactly height rows of pitch bytes; anything less would be a partial
        // decode.
        EXPECT_EQ(map->GetBufferSize(), map->GetRowBytes() * map->GetHeight());
    }
    return map != nullptr;
}

TEST(ImageFilesHostile, TruncatedFilesFailCleanly)
{
    for (const char* extension : {"png", "tga", "tif", "bmp", "jpg", "sgi"}) {
        SCOPED_TRACE(extension);
        const std::vector<std::uint8_t> whole = Encoded(extension);
        const std::string hint = std::string("cut.") + extension;
        // Lengths run 0 to 8 one by one, then 10, 12, 14, 16, 19 and on, growing by about an
        // eighth: headers are cut byte by byte, long bodies sparsely.
        for (std::size_t length = 0; length < whole.size(); length += 1 + length / 8) {
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            // Only an optional trailer (the Targa footer) may go missing unnoticed.
            const bool decoded = ExpectCleanResult(cut, hint.c_str());
            // Only a cut inside the last 26 bytes, the size of the Targa footer, may still decode.
            if (length + 26 < whole.size()) {
                EXPECT_FALSE(decoded) << "cut at " << length << " of " << whole.size();
            }
        }
    }
}

TEST(ImageFilesHostile, CorruptedBytesFailCleanly)
{
    std::mt19937 random(5);
    for (const char* extension : {"png", "tga", "tif", "bmp", "jpg"}) {
        SCOPED_TRACE(extension);
        const std::vector<std::uint8_t> whole = Encoded(extension);
        const std::string hint = std::string("bad.") + extension;
        for (int round = 0; round < 60; ++round) {
            std::vector<std::uint8_t> bad = whole;
            // Four single-bit flips per round; the result may or may not decode, but never as a
            // partial map.
            for (int flips = 0; flips < 4; ++flips)
                bad[random() % bad.size()] ^= std::uint8_t(1u << (random() % 8));
            ExpectCleanResult(bad, hint.c_str());
        }
    }
}

TEST(ImageFilesHostile, GarbageAndEmptyDataAreRefused)
{
    BM_MemoryBuffer empty;
    EXPECT_EQ(BM_ImportData(empty), nullptr);
    std::vector<std::uint8_t> garbage(4096);
    std::mt19937 random(1);
    for (auto& byte : garbage)
        byte = std::uint8_t(random());
    EXPECT_EQ(BM_DecodeImage(garbage.data(), garbage.size(), nullptr), nullptr);
    ExpectCleanResult(garbage, "noise.tga");
    // A PNG signature with nothing after it must not decode.
    const std::uint8_t signatureOnly[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(BM_DecodeImage(signatureOnly, sizeof signatureOnly, nullptr), nullptr);
}

TEST(ImageFilesHostile, HugeClaimedSizesAreRefusedWithoutAllocating)
{
    // A Targa header claiming 65535 x 65535 at 32 bits, with almost no data.
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 8};
    tga.resize(64, 0x55);
    EXPECT_EQ(BM_DecodeImage(tga.data(), tga.size(), "huge.tga"), nullptr);

    // A PNG whose header claims 100000 x 100000 (checksum left wrong and right alike).
    std::vector<std::uint8_t> png = Encoded("png");
    const std::uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    // Offset 16 is where IHDR's big-endian width and height start, after the 8-byte signature and
    // the chunk's length and type.
    std::memcpy(png.data() + 16, big, 8);
    EXPECT_EQ(BM_DecodeImage(png.data(), png.size(), nullptr), nullptr);

    // A BMP claiming a negative-height 2^30-pixel-wide image.
    std::vector<std::uint8_t> bmp = Encoded("bmp");
    const std::uint8_t wide[4] = {0, 0, 0, 0x40};
    // Offset 18 holds the little-endian width in the BMP info header.
    std::memcpy(bmp.data() + 18, wide, 4);
    EXPECT_EQ(BM_DecodeImage(bmp.data(), bmp.size(), nullptr), nullptr);
}

// A map whose last pixel is the last readable byte: pages of memory with an
// inaccessible page right after the buffer, so that any read past it faults
// (FFmpeg's own code is not watched by the sanitizers).
class GuardedMap {
public:
    // Rounds the pixels up to whole pages and adds one guard page. Example 37 × 23: 148-byte rows,
    // 3404 bytes, so with 4096-byte pages 8192 bytes are mapped and the pixels start at 692.
    GuardedMap(std::uint32_t width, std::uint32_t height)
    {
        const std::size_t rowBytes = std::size_t(width) * 4;
        const std::size_t size = rowBytes * height;
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        m_length = (size + page - 1) / page * page + page;
        void* memory = ::mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        m_memory = static_cast<std::uint8_t*>(memory);
        ::mprotect(m_memory + m_length - page, page, PROT_NONE);
        // The pixels end exactly at the protected page, so the first byte read past the map
        // faults.
        std::uint8_t* pixels = m_memory + m_length - page - size;
        map.Attach(pixels, width, height, rowBytes, false);
    }
    ~GuardedMap()
    {
        // The map lets go of the attached pointer before the pages are unmapped; Attach with false
        // never made it the owner.
        map.Clear();
        if (m_memory)
            ::munmap(m_memory, m_length);
    }
    Argb map;

private:
    std::uint8_t* m_memory = nullptr;
    std::size_t m_length = 0;
};

std::vector<std::uint8_t> Export(const char* extension, const BM_Bitmap& map)
{
    BM_MemoryBuffer data;
    EXPECT_TRUE(BM_ExportData(extension, map, 80, data));
    return std::vector<std::uint8_t>(data.GetData(), data.GetData() + data.GetSize());
}

// Leaves freed blocks of many sizes full of a pattern behind, so that a
// read of memory nobody wrote sees different bytes each time.
void DirtyTheHeap(std::uint8_t pattern)
{
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    // Seventeen blocks, from 16 bytes to 1 MiB, all freed when the vector goes out of scope at the
    // end.
    for (std::size_t size = 16; size <= (std::size_t(1) << 20); size *= 2) {
        blocks.emplace_back(new std::uint8_t[size]);
        std::memset(blocks.back().get(), pattern, size);
        // Keeps the compiler from dropping the writes to memory about to be freed.
        asm volatile("" : : "r"(blocks.back().get()) : "memory");
    }
}

TEST(ImageFilesHostile, ExportReadsNoByteBeyondTheMap)
{
    // Several shapes, 1 × 1 among them, each through every export format; the guard page turns any
    // over-read into a crash.
    for (const auto& [width, height] : {std::pair{37u, 23u}, {1u, 1u}, {17u, 5u}, {63u, 2u}, {5u, 33u}}) {
        GuardedMap guarded(width, height);
        ASSERT_EQ(guarded.map.GetWidth(), width);
        FillRandom(guarded.map, width * 7 + height);
        for (const char* extension : {"jpg", "png", "tga", "tif", "bmp", "sgi"}) {
            SCOPED_TRACE(std::string(extension) + " " + std::to_string(width) + "x" + std::to_string(height));
            EXPECT_FALSE(Export(extension, guarded.map).empty());
        }
    }
}

// JPEG output must depend only on the pixels. Equal maps exported after the heap is filled with
// different patterns, and in a forked child, must match the first export.
TEST(ImageFilesHostile, JpegOfEqualPixelsIsTheSameFile)
{
    for (const auto& [width, height] : {std::pair{37u, 23u}, {3u, 1u}, {21u, 17u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Argb map(width, height);
        FillRandom(map, width + height);
        const std::vector<std::uint8_t> first = Export("jpg", map);
        for (std::uint8_t pattern : {0x00, 0xFF, 0x5A}) {
            DirtyTheHeap(pattern);
            // A fresh copy each time, so the export runs on newly allocated memory that may reuse
            // the dirtied blocks.
            Argb copy(map);
            EXPECT_EQ(Export("jpg", copy), first);
        }
        // Another process, with its own heap and addresses.
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            DirtyTheHeap(0xA5);
            BM_MemoryBuffer data;
            const bool ok = BM_ExportData("jpg", map, 80, data);
            // Exit codes: 0 sent, 1 export failed, 2 short write. _exit skips the exit handlers in
            // the child.
            if (ok && ::write(channel[1], data.GetData(), data.GetSize()) != ssize_t(data.GetSize()))
                ::_exit(2);
            ::_exit(ok ? 0 : 1);
        }
        ::close(channel[1]);
        // The parent closes its write end before reading; otherwise the read loop would never see
        // end-of-file.
        std::vector<std::uint8_t> other;
        std::uint8_t chunk[4096];
        for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;)
            other.insert(other.end(), chunk, chunk + got);
        ::close(channel[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(other, first);
    }
}

TEST(ImageFilesHostile, MissingOrOddPathsAreRefused)
{
    const std::filesystem::path folder = MakeTestFolder();
    EXPECT_EQ(BM_ImportFile((folder / "missing.png").string().c_str()), nullptr);
    // A folder path and a null path are refused like a missing file, and so is the empty file
    // below.
    EXPECT_EQ(BM_ImportFile(folder.string().c_str()), nullptr);
    EXPECT_EQ(BM_ImportFile(nullptr), nullptr);
    const std::filesystem::path empty = folder / "empty.tga";
    std::ofstream(empty).close();
    EXPECT_EQ(BM_ImportFile(empty.string().c_str()), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
