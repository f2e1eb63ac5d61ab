/*
 * Checks the byte layout and round trips of the bitmap's archive record, its hook notifications,
 * file saving and loading by format code, and its accessors. Records are built with Saved, or by
 * hand with PutInt, and read back through ArchiveOver. A record is a 20-byte header followed by
 * the pixel buffer and one trailing byte. The header holds five little-endian 32-bit ints: data
 * size, width, height, depth and has-alpha. An empty bitmap writes only the size, as zero. Tests
 * append a marker after a record to prove that Load consumes exactly one record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Archive/CPersistentObjBase.h"
#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Persistent/BM_ZVXBitmapHook.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "String/UT_String.h"
#include "support/BM_TestArchives.h"
#include "support/BM_TestMaps.h"

namespace {

// Counts OnBitmapChanged calls into the caller's int. It can also set a caller's flag on
// destruction, so a test can see when the holder deletes the hook it was given.
struct CountingHook : BM_ZVXBitmapHook {
    explicit CountingHook(int& count, bool* deleted = nullptr) : count(count), deleted(deleted) {}
    ~CountingHook() override
    {
        if (deleted)
            *deleted = true;
    }
    void OnBitmapChanged() override { ++count; }
    int& count;
    bool* deleted;
};

// Returns the bytes of one Save record, taken from a fresh memory archive.
std::vector<std::uint8_t> Saved(const BM_ZVXBitmap& bitmap)
{
    auto archive = NewMemoryArchive();
    bitmap.Save(*archive);
    return WrittenBytes(*archive);
}

// A 3 x 2 map with 3-byte pixels has 9 bytes of pixels per row. The expected record assumes a
// 24-byte buffer, so rows are 12 bytes. The header is therefore 24, 3, 2, 24, 0, followed by the
// bytes 1 to 24 and a trailing 0.
TEST(ZVXBitmap, RgbRecordHasTheDocumentedBytes)
{
    BM_PixelMap<BM_PixelRgb24> map(3, 2);
    for (std::size_t i = 0; i < map.GetBufferSize(); ++i)
        map.GetPixels()[i] = std::uint8_t(i + 1);
    const std::vector<std::uint8_t> bytes = Saved(BM_ZVXBitmap(map));
    std::vector<std::uint8_t> expected;
    for (int value : {24, 3, 2, 24, 0})
        PutInt(expected, value);
    for (int i = 1; i <= 24; ++i)
        expected.push_back(std::uint8_t(i));
    expected.push_back(0);
    EXPECT_EQ(bytes, expected);

    BM_ZVXBitmap loaded;
    loaded.Load(*ArchiveOver(bytes));
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(loaded.GetBitmap()->GetPixelFormat(), kBM_FormatRgb24);
    EXPECT_TRUE(SamePixels(map, *loaded.GetBitmap()));
    EXPECT_EQ(loaded.GetDataSize(), 24u);
}

// Reading a size of zero must leave the holder's existing map object in place and must not tell
// the hook.
TEST(ZVXBitmap, EmptyBitmapWritesFourZeroBytesAndLoadingThemKeepsTheMap)
{
    const std::vector<std::uint8_t> bytes = Saved(BM_ZVXBitmap());
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    int notified = 0;
    BM_ZVXBitmap holder(BM_PixelMap<BM_PixelGray8>(2, 2));
    holder.SetHook(new CountingHook(notified));
    BM_Bitmap* before = holder.GetBitmap();
    holder.Load(*ArchiveOver(bytes));
    EXPECT_EQ(holder.GetBitmap(), before);
    EXPECT_EQ(notified, 0);
}

// PutInt keeps the low four bytes, so INT32_MIN still fits. A non-positive size ends the first
// Load after four bytes, leaving the trailing zero. The second Load then reads that zero as an
// empty record and consumes it.
TEST(ZVXBitmap, NonPositiveDataSizeKeepsTheMapAndReadsNothingMore)
{
    for (std::int64_t size : {std::int64_t(-1), std::int64_t(-5), std::int64_t(INT32_MIN)}) {
        SCOPED_TRACE(size);
        // The record's size, then a stored empty bitmap of whatever comes next.
        std::vector<std::uint8_t> bytes;
        PutInt(bytes, size);
        PutInt(bytes, 0);
        int notified = 0;
        BM_ZVXBitmap holder(BM_PixelMap<BM_PixelRgb24>(2, 2));
        holder.SetHook(new CountingHook(notified));
        BM_Bitmap* before = holder.GetBitmap();
        auto archive = ArchiveOver(bytes);
        holder.Load(*archive);
        EXPECT_EQ(holder.GetBitmap(), before);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(archive->GetRemaining(), 4u);
        holder.Load(*archive);
        EXPECT_EQ(archive->GetRemaining(), 0u);
        EXPECT_EQ(holder.GetBitmap(), before);
    }
}

// Depth and has-alpha are read at header offsets 12 and 16. For every format the record length is
// 20 + buffer + 1.
TEST(ZVXBitmap, HeaderFieldsFollowTheMap)
{
    struct Case {
        BM_PixelFormat format;
        int depth, hasAlpha;
    };
    const Case cases[] = {
        {kBM_FormatArgb16, 16, 1}, {kBM_FormatArgb32, 32, 1}, {kBM_FormatBgra32, 32, 0}, {kBM_FormatGray8, 0, 0},
        {kBM_Format8, 8, 0},       {kBM_Format2, -1, 0},      {kBM_FormatHsv24, 24, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BM_Bitmap> map(BM_NewPixelMap(c.format));
        map->Allocate(4, 3);
        const std::vector<std::uint8_t> bytes = Saved(BM_ZVXBitmap(*map));
        std::int32_t depth, hasAlpha;
        std::memcpy(&depth, bytes.data() + 12, 4);
        std::memcpy(&hasAlpha, bytes.data() + 16, 4);
        EXPECT_EQ(depth, c.depth) << c.format;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.format;
        EXPECT_EQ(bytes.size(), 20 + map->GetBufferSize() + 1);
    }
}

// Every format is filled with bytes seeded by its own index. The marker written after the record
// must read back as 0x5EED, which shows that Load stopped exactly at the record's end.
TEST(ZVXBitmap, EveryFormatRoundTripsThroughTheArchive)
{
    for (int f = 0; f < kBM_FormatCount; ++f) {
        const auto format = BM_PixelFormat(f);
        SCOPED_TRACE(format);
        std::unique_ptr<BM_Bitmap> map(BM_NewPixelMap(format));
        ASSERT_TRUE(map->Allocate(7, 3));
        FillRandom(*map, std::uint32_t(f));
        BM_ZVXBitmap bitmap(*map);
        auto archive = NewMemoryArchive();
        bitmap.Save(*archive);
        *archive << std::int32_t(0x5EED);  // whatever follows must still be in step
        auto reader = ArchiveOver(WrittenBytes(*archive));
        BM_ZVXBitmap loaded;
        loaded.Load(*reader);
        std::int32_t after = 0;
        *reader >> after;
        EXPECT_EQ(after, 0x5EED);
        ASSERT_NE(loaded.GetBitmap(), nullptr);
        EXPECT_EQ(loaded.GetBitmap()->GetPixelFormat(), format);
        EXPECT_EQ(loaded.GetBitmap()->GetRowBytes(), map->GetRowBytes());
        EXPECT_EQ(0, std::memcmp(loaded.GetBitmap()->GetPixels(), map->GetPixels(), map->GetBufferSize()));
    }
}

// The loaded map must keep the BGRA format. Both maps are converted to RGBA before comparing, so
// the pixels are compared in one channel order.
TEST(ZVXBitmap, BgraComesBackAsBgra)
{
    BM_PixelMap<BM_PixelBgra32> map(2, 2);
    FillRandom(map, 4);
    const std::vector<std::uint8_t> bytes = Saved(BM_ZVXBitmap(map));
    BM_ZVXBitmap loaded;
    loaded.Load(*ArchiveOver(bytes));
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(loaded.GetBitmap()->GetPixelFormat(), kBM_FormatBgra32);
    BM_PixelMap<BM_PixelRgba32> a, b;
    BM_Convert(a, map);
    BM_Convert(b, *loaded.GetBitmap());
    EXPECT_TRUE(SamePixels(a, b));
}

// Three 4-byte pixels use 12 of each 40-byte row of the caller's buffer. The loaded map must keep
// the 40-byte pitch.
TEST(ZVXBitmap, AWiderPitchIsKept)
{
    std::vector<std::uint8_t> buffer(2 * 40);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = std::uint8_t(i);
    BM_PixelMap<BM_PixelArgb32> map(buffer.data(), 3, 2, 40, false);
    const std::vector<std::uint8_t> bytes = Saved(BM_ZVXBitmap(map));
    BM_ZVXBitmap loaded;
    loaded.Load(*ArchiveOver(bytes));
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(loaded.GetBitmap()->GetRowBytes(), 40u);
    EXPECT_TRUE(SamePixels(map, *loaded.GetBitmap()));
}

// 5 pixels of 2 bytes make 10 bytes, padded to a pitch of 12, which gives 24 bytes for 2 rows. The
// marker 77 shows that the stored size of 24 was used. Pixel byte 23 shows that the last stored
// byte arrived.
TEST(ZVXBitmap, OlderRecordsOfSmallDepthsReadTheirStoredSize)
{
    // A 16-bit record as older writers made it: no type byte, 5 x 2 pixels, pitch 12.
    std::vector<std::uint8_t> record;
    for (int value : {24, 5, 2, 16, 0})
        PutInt(record, value);
    for (int i = 0; i < 24; ++i)
        record.push_back(std::uint8_t(i));
    record.push_back(0);
    PutInt(record, 77);
    auto reader = ArchiveOver(record);
    BM_ZVXBitmap loaded;
    loaded.Load(*reader);
    std::int32_t after = 0;
    *reader >> after;
    EXPECT_EQ(after, 77);
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(loaded.GetBitmap()->BitsPerPixel(), 16u);
    EXPECT_EQ(loaded.GetBitmap()->GetPixels()[23], 23);
}

// WriteObject puts the class id 401 first as two little-endian bytes. ReadNewObject must rebuild a
// BM_ZVXBitmap from it. Registration has to come first.
TEST(ZVXBitmap, TaggedWithClassId401)
{
    Bitmaps_RegisterPersistentTypes();
    BM_ZVXBitmap bitmap(BM_PixelMap<BM_PixelArgb32>(1, 1));
    auto archive = NewMemoryArchive();
    archive->WriteObject(&bitmap);
    const std::vector<std::uint8_t> bytes = WrittenBytes(*archive);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 401 & 0xFF);
    EXPECT_EQ(bytes[1], 401 >> 8);
    std::unique_ptr<CPersistentObjBase> back(ArchiveOver(bytes)->ReadNewObject());
    auto* loaded = dynamic_cast<BM_ZVXBitmap*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 1u);
}

// Setting the same hook twice must not delete it. The two SetBitmap calls and ConvertFrom notify,
// while ConvertTo does not, giving 3. ConvertFrom keeps the map's RGB24 format but takes the
// source's size. A non-empty Load notifies a fourth time. SetHook(nullptr) deletes the old hook,
// so the holder owns it.
TEST(ZVXBitmap, HookIsToldOfEveryReplacement)
{
    int notified = 0;
    bool deleted = false;
    BM_ZVXBitmap bitmap;
    auto* hook = new CountingHook(notified, &deleted);
    bitmap.SetHook(hook);
    bitmap.SetHook(hook);
    EXPECT_FALSE(deleted);
    bitmap.SetBitmap(BM_PixelMap<BM_PixelRgb24>(2, 2));
    bitmap.SetBitmap(new BM_PixelMap<BM_PixelRgb24>(3, 3));
    BM_PixelMap<BM_PixelArgb32> source(5, 5);
    bitmap.ConvertFrom(source);
    EXPECT_EQ(bitmap.GetBitmap()->GetPixelFormat(), kBM_FormatRgb24);
    EXPECT_EQ(bitmap.GetWidth(), 5u);
    BM_PixelMap<BM_PixelGray8> out;
    bitmap.ConvertTo(out);
    EXPECT_EQ(out.GetWidth(), 5u);
    EXPECT_EQ(notified, 3);
    bitmap.Load(*ArchiveOver(Saved(BM_ZVXBitmap(source))));
    EXPECT_EQ(notified, 4);
    bitmap.SetHook(nullptr);
    EXPECT_TRUE(deleted);
}

// Each format code's file must begin with the listed leading bytes; an empty entry checks nothing.
// LoadFromFile must notify once per replacement. A failed load must keep the current map, and
// saving an empty bitmap must fail without creating a file.
TEST(ZVXBitmap, ImageFilesByFormatCode)
{
    const std::filesystem::path folder = MakeTestFolder();
    BM_PixelMap<BM_PixelArgb32> map(6, 4);
    FillRandom(map, 8);
    BM_ZVXBitmap bitmap(map);
    struct Case {
        int format;
        std::string magic;
    };
    const Case cases[] = {{3, "II*"}, {4, ""}, {10, "\xFF\xD8\xFF"}, {7, "BM"}, {6, "BM"}};
    for (const Case& c : cases) {
        const std::string path = (folder / std::to_string(c.format)).string();
        ASSERT_TRUE(bitmap.SaveToFile(UT_String(path.c_str()), c.format)) << c.format;
        std::ifstream in(path, std::ios::binary);
        std::string head(3, '\0');
        in.read(head.data(), 3);
        EXPECT_EQ(head.substr(0, c.magic.size()), c.magic) << c.format;
    }
    // A Targa file has no signature: it is read by its name.
    const std::string tga = (folder / "drawing.tga").string();
    ASSERT_TRUE(bitmap.SaveToFile(UT_String(tga.c_str()), 4));
    BM_ZVXBitmap loaded;
    int notified = 0;
    loaded.SetHook(new CountingHook(notified));
    ASSERT_TRUE(loaded.LoadFromFile(UT_String(tga.c_str())));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(SamePixels(map, *loaded.GetBitmap()));

    BM_Bitmap* kept = loaded.GetBitmap();
    EXPECT_FALSE(loaded.LoadFromFile(UT_String((folder / "missing.tga").string().c_str())));
    EXPECT_EQ(loaded.GetBitmap(), kept);
    EXPECT_FALSE(BM_ZVXBitmap().SaveToFile(UT_String((folder / "none.bmp").string().c_str()), 7));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.bmp"));
    std::filesystem::remove_all(folder);
}

// The grey 5 x 2 map has rows padded from 5 to 8 bytes, so its data size is 16. Its stored depth
// is 0 while its bits per pixel are 8.
TEST(ZVXBitmap, Accessors)
{
    BM_ZVXBitmap empty;
    EXPECT_EQ(empty.GetDataSize(), 0u);
    EXPECT_EQ(empty.GetWidth(), 0u);
    EXPECT_FALSE(empty.IsGray());
    BM_ZVXBitmap grey(BM_PixelMap<BM_PixelGray8>(5, 2));
    EXPECT_TRUE(grey.IsGray());
    EXPECT_EQ(grey.GetDepth(), 0);
    EXPECT_EQ(grey.GetBitsPerPixel(), 8u);
    EXPECT_EQ(grey.GetDataSize(), 16u);
    EXPECT_EQ(BM_ZVXBitmap(BM_PixelMap<BM_Pixel4>(1, 1)).GetDepth(), -1);
}

} // namespace
