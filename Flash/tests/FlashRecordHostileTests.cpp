// Record readers fed cut and damaged records: every record is read whole or
// dropped, and nothing outside the buffer is touched (the sanitizer build
// runs this file).

#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashTestShapes.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Cut and bit-flipped shape, placement, colour transform and style records are fed to their
// readers, which must either succeed on whole input or report failure without moving the read
// position past the buffer. HostileBytes produces the bytes with the real writers,
// HostileShapeBodies trims each shape to what flaShape::Read expects, and HostileReadShape runs
// one read and checks where it stopped. Writer and reader share kHostileWidth, so coordinates
// scale the same way in both directions.
constexpr int kHostileWidth = 640;

// Writes one record through flaDump into a byte vector; Align pads the last partial byte so the
// vector holds whole bytes, and Close must report success.
std::vector<uint8_t> HostileBytes(const std::function<void(flaDump&)>& write)
{
    std::vector<uint8_t> bytes;
    flaDump dump;
    dump.Attach(OpenTestStream(&bytes));
    dump.SetWidth(kHostileWidth);
    write(dump);
    dump.Align();
    EXPECT_TRUE(dump.Close());
    return bytes;
}

// The body of each test shape's tag, after its character id.
std::vector<std::vector<uint8_t>> HostileShapeBodies()
{
    std::vector<std::vector<uint8_t>> bodies;
    auto shapes = MakeFlashTestShapes(kHostileWidth);
    for (auto& shape : shapes) {
        shape->SetId(1);
        std::vector<uint8_t> bytes = HostileBytes([&](flaDump& d) { shape->Write(d); });
        // Dropping the first 8 bytes leaves what follows the id; the long-tag test below builds
        // the same 8-byte prefix by hand.
        bodies.emplace_back(bytes.begin() + 8, bytes.end());
    }
    return bodies;
}

// The buffer is limited to the first length bytes, so a smaller length acts as a record cut there;
// whatever Read returns, the position must not pass length.
bool HostileReadShape(const std::vector<uint8_t>& body, size_t length)
{
    flaReader reader;
    reader.SetBuffer(body.data(), uint32_t(length));
    reader.SetWidth(kHostileWidth);
    flaShape shape;
    const bool ok = shape.Read(reader, true);
    EXPECT_LE(reader.GetPosition(), length);
    return ok;
}

TEST(FlashRecordHostile, AShapeCutAnywhereIsDropped)
{
    for (const std::vector<uint8_t>& body : HostileShapeBodies()) {
        EXPECT_TRUE(HostileReadShape(body, body.size()));
        // Every strict prefix, from empty up to one byte short, must fail; unlike the records test
        // below, no trailing padding byte may be missing.
        for (size_t length = 0; length < body.size(); ++length)
            EXPECT_FALSE(HostileReadShape(body, length)) << length << " of " << body.size();
    }
}

TEST(FlashRecordHostile, DamagedShapesAreReadOrDroppedWithoutStrayReads)
{
    // Fixed seed, so every run damages the bodies the same way and a failure reproduces.
    std::mt19937 random(77);
    for (const std::vector<uint8_t>& body : HostileShapeBodies()) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> damaged = body;
            // One to four single-bit flips; two flips can hit the same bit and cancel, leaving the
            // body unchanged.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] ^= uint8_t(1u << (random() % 8));
            // The result is ignored because a damaged body may still be valid; only the position
            // check and the sanitizer judge the read.
            HostileReadShape(damaged, damaged.size());
        }
    }
}

// A tag whose stated length runs past the file: the shape inside stops at
// the file's end.
TEST(FlashRecordHostile, ATagLongerThanTheFileStopsAtTheFileEnd)
{
    // Header for tag code 32 whose stated length is far larger than this buffer, then id 1; only
    // the first half of a shape body follows.
    std::vector<uint8_t> file = {0x3F, 0x08, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00};
    const std::vector<uint8_t> body = HostileShapeBodies()[0];
    file.insert(file.end(), body.begin(), body.begin() + long(body.size() / 2));
    flaReader reader;
    reader.SetBuffer(file.data(), uint32_t(file.size()));
    reader.SetWidth(kHostileWidth);
    EXPECT_EQ(reader.ReadTagHeader(), 32);
    EXPECT_EQ(reader.ReadU16(), 1);
    flaShape shape;
    EXPECT_FALSE(shape.Read(reader, true));
    // The read runs out at the buffer end, not at the stated tag end: Overrun is set and the
    // position stops at exactly the buffer size.
    EXPECT_TRUE(reader.Overrun());
    EXPECT_EQ(reader.GetPosition(), file.size());
}

TEST(FlashRecordHostile, RecordsCutAnywhereAreDropped)
{
    flaPlacement placement;
    placement.SetScaleX(-3);
    placement.SetRotation(1);
    placement.SetX(0.5f);
    flaColorTransform transform;
    transform.SetMultiply(1, 2, 3, 4);
    transform.SetAdd(5, 6, 7, 8);
    std::unique_ptr<flaStyle> gradient(new flaStyle);
    gradient->SetKind(flaStyle::kGradient);
    gradient->AddGradientEntry(MakeFlashTestSolid(1, 2, 3), 4);
    gradient->SetPlacement(placement);
    std::unique_ptr<flaStyle> line(MakeFlashTestLine(1, 2, 3, 4, kHostileWidth));

    struct Record {
        std::vector<uint8_t> bytes;
        std::function<bool(flaReader&)> read;
    };
    // Each entry pairs written bytes with a reader for them; returned styles are wrapped in
    // unique_ptr so a successful read does not leak.
    const Record records[] = {
        {HostileBytes([&](flaDump& d) { placement.Write(d); }),
         [](flaReader& r) {
             flaPlacement p;
             return flaPlacement::Read(p, r, 0, 0);
         }},
        {HostileBytes([&](flaDump& d) { transform.Write(d); }),
         [](flaReader& r) {
             flaColorTransform t;
             return flaColorTransform::Read(t, r, true);
         }},
        {HostileBytes([&](flaDump& d) { gradient->Write(d); }),
         [](flaReader& r) { return std::unique_ptr<flaStyle>(flaStyle::ReadFill(r, true, 1)) != nullptr; }},
        {HostileBytes([&](flaDump& d) { line->Write(d); }),
         [](flaReader& r) { return std::unique_ptr<flaStyle>(flaStyle::ReadLine(r, true, 1)) != nullptr; }},
    };
    for (const Record& record : records) {
        for (size_t length = 0; length <= record.bytes.size(); ++length) {
            flaReader reader;
            reader.SetBuffer(record.bytes.data(), uint32_t(length));
            reader.SetWidth(kHostileWidth);
            // Padding bits of a record's last byte are not needed: a
            // record cut there may still be whole.
            const bool whole = record.read(reader);
            // For a 10-byte record, lengths 0 to 8 must fail, 10 must succeed, and 9 may go either
            // way.
            if (length + 1 < record.bytes.size()) {
                EXPECT_FALSE(whole) << length;
            }
            if (length == record.bytes.size()) {
                EXPECT_TRUE(whole);
            }
        }
    }
}

} // namespace
