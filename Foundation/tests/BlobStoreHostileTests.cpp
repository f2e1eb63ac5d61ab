/*
 * Feeds the blob store hand-built files that each break its layout in one way. It checks that Open
 * refuses every one, leaves the store closed and keeps the file at its size. The same layout made
 * sound then opens and reads back. Header and Entry spell out that layout: a 14-byte header and
 * 20-byte index entries, with all numbers little-endian.
 */
#include "ScratchFolder.h"
#include "Streams/UT_BlobStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// Builds the 14-byte header from four magic bytes, a 2-byte version, and then the entry count and
// the index position as 4 bytes each. Header(1, 22) describes one entry whose index starts after
// the 14 header bytes and an 8-byte blob.
std::string Header(std::uint32_t count, std::uint32_t indexPosition, std::uint16_t version = 1)
{
    std::string h("bls\0", 4);
    h += static_cast<char>(version & 0xFF);
    h += static_cast<char>(version >> 8);
    for (std::uint32_t v : {count, indexPosition})
        for (int i = 0; i < 4; ++i)
            h += static_cast<char>((v >> (8 * i)) & 0xFF);
    return h;
}

// Builds one 20-byte index entry: id, offset, length, capacity, and a last word written as 0,
// which the other tests read as the blob's user value.
std::string Entry(std::uint32_t id, std::uint32_t offset, std::uint32_t length, std::uint32_t capacity)
{
    std::string e;
    for (std::uint32_t v : {id, offset, length, capacity, 0u})
        for (int i = 0; i < 4; ++i)
            e += static_cast<char>((v >> (8 * i)) & 0xFF);
    return e;
}

} // namespace

// Damaged or foreign files are refused at Open, before anything is read
// on their word; the file itself is left as it was.
TEST(BlobStoreHostile, DamagedFilesAreRefused)
{
    const std::string blob(8, 'x');
    // Each case changes one thing in the sound layout Header(1, 22) + blob + Entry(1, 14, 8, 8),
    // where the blob runs from 14 to 22 and its index follows. For example, capacity 900 at offset
    // 14 would reach 914, far past the index at 22, and offset 2 puts the blob inside the 14-byte
    // header.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"foreign magic", std::string("blz\0\1\0\0\0\0\0\0\0\0\0", 14)},
        {"version 2", Header(0, 0, 2)},
        {"cut header", std::string("bls\0\1\0", 6)},
        {"huge count", Header(0x7FFFFFFF, 14) + blob},
        {"index past the end", Header(1, 4000) + blob},
        {"index inside the header", Header(1, 4) + blob + Entry(1, 14, 8, 8)},
        {"count without index", Header(3, 0) + blob},
        {"blob past the index", Header(1, 22) + blob + Entry(1, 14, 8, 900)},
        {"length above capacity", Header(1, 22) + blob + Entry(1, 14, 9, 8)},
        {"blob in the header", Header(1, 22) + blob + Entry(1, 2, 8, 8)},
        {"cut index", Header(2, 22) + blob + Entry(1, 14, 8, 8).substr(0, 30)},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same file, so each Open sees only that case's bytes.
        const std::string path = dir.WriteFile("bad.kPB", c.bytes);
        UT_BlobStream store;
        // Disk mode, as in the sound case below, so Open works on the file written here.
        store.GetStream().SetMemoryMode(false);
        EXPECT_FALSE(store.Open(UT_String(std::string_view(path)), false));
        EXPECT_FALSE(store.IsOpen());
        // The unchanged size shows that a refused Open neither truncates the file nor writes a
        // fresh header into it.
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(static_cast<size_t>(st.st_size), c.bytes.size());
    }
    // The same layout, sound, opens.
    const std::string good = dir.WriteFile("good.kPB", Header(1, 22) + blob + Entry(1, 14, 8, 8));
    UT_BlobStream store;
    store.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(store.Open(UT_String(std::string_view(good)), true));
    char back[8];
    ASSERT_TRUE(store.ReadBlob(1, back));
    EXPECT_EQ(std::memcmp(back, "xxxxxxxx", 8), 0);
}
