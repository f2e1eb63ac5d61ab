#include <gtest/gtest.h>

#include <memory>

#include "Bitmap/BM_PixelMap.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "support/BM_TestArchives.h"

namespace {

std::vector<std::uint8_t> Record(std::initializer_list<std::int64_t> header, std::size_t pixelBytes, int trailer = 0)
{
    std::vector<std::uint8_t> bytes;
    for (std::int64_t value : header)
        PutInt(bytes, value);
    bytes.resize(bytes.size() + pixelBytes, 0x42);
    bytes.push_back(std::uint8_t(trailer));
    return bytes;
}

// The load fails with an exception and the held map stays.
void ExpectRefused(const std::vector<std::uint8_t>& bytes)
{
    BM_ZVXBitmap bitmap(BM_PixelMap<BM_PixelRgb24>(1, 1));
    BM_Bitmap* before = bitmap.GetBitmap();
    EXPECT_ANY_THROW(bitmap.Load(*ArchiveOver(bytes)));
    EXPECT_EQ(bitmap.GetBitmap(), before);
}

TEST(ZVXBitmapHostile, CraftedHeadersAreRefused)
{
    ExpectRefused(Record({0x7FFFFFF0, 1, 1, 32, 0}, 16));               // more than remains
    ExpectRefused(Record({0x7FFFFFF0, 0x10000, 0x7FF0, 32, 0}, 16));     // over the size cap
    ExpectRefused(Record({16, 0, 4, 32, 0}, 16));                        // no width
    ExpectRefused(Record({16, 2, -2, 32, 0}, 16));                       // negative height
    ExpectRefused(Record({15, 2, 2, 32, 0}, 15));                        // not whole rows
    ExpectRefused(Record({8, 2, 2, 32, 0}, 8));                          // rows too short for the width
    ExpectRefused(Record({16, 1, 1, 99, 0}, 16));                        // unknown depth
    ExpectRefused(Record({16, 1, 1, 32, 0}, 16, 200));                   // unknown type byte
    ExpectRefused(Record({16, 1, 1, 24, 0}, 16, kBM_FormatArgb32 + 1));  // type byte against the depth
    ExpectRefused(Record({16, 0x40000000, 1, 32, 0}, 16));               // width whose pitch wraps in 32 bits
}

TEST(ZVXBitmapHostile, NegativeSizeEndsTheRecordWhateverFollows)
{
    // A negative size reads like an empty record: what follows belongs to
    // the next object, even when it looks like a bitmap header.
    for (std::int64_t size : {std::int64_t(-5), std::int64_t(INT32_MIN)}) {
        const std::vector<std::uint8_t> bytes = Record({size, 0x7FFFFFFF, 0x7FFFFFFF, 32, 1}, 16);
        BM_ZVXBitmap bitmap(BM_PixelMap<BM_PixelRgb24>(1, 1));
        BM_Bitmap* before = bitmap.GetBitmap();
        auto archive = ArchiveOver(bytes);
        bitmap.Load(*archive);
        EXPECT_EQ(bitmap.GetBitmap(), before);
        EXPECT_EQ(archive->GetRemaining(), bytes.size() - 4);
    }
}

TEST(ZVXBitmapHostile, TruncatedRecordsThrow)
{
    BM_PixelMap<BM_PixelBgra32> map(3, 3);
    auto archive = NewMemoryArchive();
    BM_ZVXBitmap(map).Save(*archive);
    const std::vector<std::uint8_t> whole = WrittenBytes(*archive);
    for (std::size_t length = 1; length < whole.size(); ++length)
        ExpectRefused(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
}

} // namespace
