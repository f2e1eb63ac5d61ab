// Bytes of the records as written: one table, each case built from its
// bytes and bit fields as the format lays them out.

#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashTestShapes.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Expected output: whole bytes, or bit fields given as '0'/'1' (other
// characters ignored) that run on from one call to the next and are padded
// with zero bits to a byte before the next whole bytes and at the end.
struct RecordBytes {
    // Finished bytes.
    std::vector<uint8_t> out;
    // Pending bits, first character the highest bit.
    std::string bits;

    // Pads with '0' to a multiple of eight and turns each group of eight into one byte: "1101"
    // becomes "11010000", which is 0xD0.
    void Flush()
    {
        while (bits.size() % 8)
            bits.push_back('0');
        for (size_t i = 0; i < bits.size(); i += 8)
            out.push_back(uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2)));
        bits.clear();
    }
    // Flushes the pending bits first, so whole bytes always start on a byte boundary, as the
    // writer aligns them.
    RecordBytes& Hex(std::initializer_list<int> values)
    {
        Flush();
        for (int v : values)
            out.push_back(uint8_t(v));
        return *this;
    }
    // Keeps only '0' and '1', so the spaces in the table can group fields without changing the
    // bytes.
    RecordBytes& Bits(const std::string& text)
    {
        for (char c : text)
            if (c == '0' || c == '1')
                bits.push_back(c);
        return *this;
    }
    // The 32-bit length of a long tag header at offset 2: what follows it.
    RecordBytes& PatchTagLength()
    {
        Flush();
        // The long header is the 2-byte word plus a 4-byte length, so the length counts everything
        // after the first six bytes. For the empty shape, 14 bytes give 8.
        const uint32_t length = uint32_t(out.size() - 6);
        for (int i = 0; i < 4; ++i)
            out[size_t(2 + i)] = uint8_t(length >> (8 * i));
        return *this;
    }
    std::vector<uint8_t> Out()
    {
        Flush();
        return out;
    }
};

// Writes into a fresh dump at the given movie width, then aligns so a partial last byte is
// flushed. The clamp count is read before Close, and Close must succeed.
std::vector<uint8_t> RecordWrite(int width, const std::function<void(flaDump&)>& write, int* clamped = nullptr)
{
    std::vector<uint8_t> bytes;
    flaDump dump;
    dump.Attach(OpenTestStream(&bytes));
    dump.SetWidth(width);
    write(dump);
    dump.Align();
    if (clamped)
        *clamped = dump.GetClampedCount();
    EXPECT_TRUE(dump.Close());
    return bytes;
}

flaShape* RecordShape(int id)
{
    // The caller owns the returned shape.
    auto* shape = new flaShape;
    shape->SetId(id);
    return shape;
}

// One path of pixel points (movie width 1: one unit is one pixel, 20 twips).
void RecordPath(flaShapeGroup& group, int kind, flaStyle* fill0, flaStyle* line,
                std::initializer_list<std::pair<float, float>> points)
{
    auto* path = new flaPath;
    for (auto [x, y] : points)
        path->AddPoint(x, y);
    auto* style = new flaPathStyle;
    style->SetKind(kind);
    style->SetFill0(fill0);
    style->SetLine(line);
    // The group receives the path together with its style.
    group.AddPath(path, style);
}

struct RecordCase {
    // Shown by SCOPED_TRACE when the case fails.
    const char* name;
    // Movie width handed to the dump; at 1, one unit is 20 twips.
    int width;
    std::function<void(flaDump&)> write;
    std::vector<uint8_t> expected;
    // How many values the dump must report as clamped; zero unless the case overflows a field.
    int clamped = 0;
};

TEST(FlashRecordBytes, GoldenTable)
{
    const RecordCase cases[] = {
        {"u16", 1, [](flaDump& d) { d.WriteU16(0x1234); }, RecordBytes().Hex({0x34, 0x12}).Out()},
        {"u32", 1, [](flaDump& d) { d.WriteU32(2500); }, RecordBytes().Hex({0xC4, 0x09, 0, 0}).Out()},
        {"bit fields", 1,
         [](flaDump& d) {
             // 1 in one bit, 3 in five bits as 00011 and 0 in two bits join into 10001100, which
             // is 0x8C.
             d.WriteUBits(1, 1);
             d.WriteUBits(3, 5);
             d.WriteUBits(0, 2);
         },
         RecordBytes().Hex({0x8C}).Out()},
        {"signed field", 1, [](flaDump& d) { d.WriteSBits(-3, 4); }, RecordBytes().Bits("1101").Out()},
        {"string", 1, [](flaDump& d) { d.WriteString("12"); }, RecordBytes().Hex({0x31, 0x32, 0}).Out()},
        {"empty string", 1, [](flaDump& d) { d.WriteString(""); }, RecordBytes().Hex({0}).Out()},

        {"identity matrix", 640, [](flaDump& d) { flaPlacement().Write(d); },
         RecordBytes().Hex({0x04, 0x00}).Out()},
        {"translated matrix", 1,
         [](flaDump& d) {
             flaPlacement p;
             // At width 1, x 10 is 200 twips and y -2.5 is -50. Both fit 9 signed bits, so the
             // count field reads 01001.
             p.SetX(10);
             p.SetY(-2.5f);
             p.Write(d);
         },
         // 200 and -50 twips: 9 bits each.
         RecordBytes().Bits("0 0 01001 011001000 111001110").Out()},
        {"mirrored matrix", 1,
         [](flaDump& d) {
             flaPlacement p;
             // Scale -1 is -65536 in 16.16 fixed point; with +65536 for y, both need 18 bits, so
             // the count reads 10010.
             p.SetScaleX(-1);
             p.Write(d);
         },
         // -65536 and 65536 need 18 bits.
         RecordBytes().Bits("1 10010 110000000000000000 010000000000000000 0 00010 00 00").Out()},
        {"matrix term beyond a five-bit count", 1,
         [](flaDump& d) {
             flaPlacement p;
             // 1e9 pixels overflows any field: the count stops at its five-bit maximum of 31, and
             // x is clamped to 2^30 - 1, which counts as one clamp.
             p.SetX(1e9f);
             p.Write(d);
         },
         RecordBytes().Bits("0 0 11111 0111111111111111111111111111111 0000000000000000000000000000000").Out(), 1},

        {"colour transform, multiply", 1,
         [](flaDump& d) {
             flaColorTransform t;
             // 256, 128, 0 and 256 need 10 signed bits, so the count reads 1010 and the add flag
             // is 0.
             t.SetMultiply(256, 128, 0, 256);
             t.Write(d);
         },
         RecordBytes().Bits("0 1 1010 0100000000 0010000000 0000000000 0100000000").Out()},
        {"colour transform, both, add term clamped", 1,
         [](flaDump& d) {
             flaColorTransform t;
             t.SetMultiply(-256, 0, 0, 0);
             // 20000 exceeds 16383, the largest value in the 15-bit width that the 4-bit count
             // allows, so it is clamped. -256 and -1 are written in two's complement.
             t.SetAdd(20000, 0, 0, -1);
             t.Write(d);
         },
         RecordBytes()
             .Bits("1 1 1111 111111100000000 000000000000000 000000000000000 000000000000000"
                   " 011111111111111 000000000000000 000000000000000 111111111111111")
             .Out(),
         1},
        {"colour transform, no terms", 1, [](flaDump& d) { flaColorTransform().Write(d); },
         RecordBytes().Bits("0 0 0010").Out()},

        {"solid fill", 1,
         [](flaDump& d) {
             std::unique_ptr<flaStyle> s(MakeFlashTestSolid(1, 2, 3, 4));
             // A zero type byte, then RGBA.
             s->Write(d);
         },
         RecordBytes().Hex({0x00, 1, 2, 3, 4}).Out()},
        {"hairline", 640,
         [](flaDump& d) {
             // Width 0 is written as 1 twip (the 1, 0 below), followed by the colour and alpha
             // 255.
             std::unique_ptr<flaStyle> s(MakeFlashTestLine(9, 8, 7, 0, 640));
             s->Write(d);
         },
         RecordBytes().Hex({1, 0, 9, 8, 7, 255}).Out()},
        {"8-pixel line", 640,
         [](flaDump& d) {
             // At movie width 640, 8 pixels is 160 twips.
             std::unique_ptr<flaStyle> s(MakeFlashTestLine(9, 8, 7, 8, 640));
             s->Write(d);
         },
         RecordBytes().Hex({160, 0, 9, 8, 7, 255}).Out()},
        {"line too wide", 1,
         [](flaDump& d) {
             // 4000 pixels at width 1 is 80000 twips, over 16 bits, so it is clamped to 0xFFFF and
             // counted once.
             std::unique_ptr<flaStyle> s(MakeFlashTestLine(9, 8, 7, 4000, 1));
             s->Write(d);
         },
         RecordBytes().Hex({0xFF, 0xFF, 9, 8, 7, 255}).Out(), 1},
        {"radial gradient", 1,
         [](flaDump& d) {
             flaStyle s;
             s.SetKind(flaStyle::kGradient);
             // Linear 0 gives type byte 0x12. The identity matrix 0x04 0x00 follows, then the
             // count 2 and each entry's ratio and RGBA.
             s.SetLinear(0);
             s.AddGradientEntry(MakeFlashTestSolid(255, 0, 0), 0);
             s.AddGradientEntry(MakeFlashTestSolid(0, 0, 255, 128), 255);
             s.Write(d);
         },
         RecordBytes().Hex({0x12, 0x04, 0x00, 2, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128}).Out()},
        {"clipped bitmap fill", 1,
         [](flaDump& d) {
             flaStyle s;
             s.SetKind(flaStyle::kBitmap);
             s.SetRepeat(0);
             // The id is written little-endian as 0x02 0x01, ahead of the identity matrix.
             s.AssignBitmapId(0x0102);
             s.Write(d);
         },
         RecordBytes().Hex({0x41, 0x02, 0x01, 0x04, 0x00}).Out()},
        {"background colour", 1,
         [](flaDump& d) {
             flaStyle s;
             s.SetKind(flaStyle::kBackground);
             s.SetColor(10, 20, 30, 40);
             // Only red, green and blue follow the two-byte tag header; alpha 40 is dropped.
             s.Write(d);
         },
         RecordBytes().Hex({0x43, 0x02, 10, 20, 30}).Out()},

        {"empty shape", 1,
         [](flaDump& d) {
             std::unique_ptr<flaShape> s(RecordShape(3));
             // Even with nothing in it, the shape writes its long header and id 3, a 2-bit empty
             // rectangle and zero style counts. Then come the 1-bit index widths 0x11 and the
             // closing zero byte.
             s->Write(d);
         },
         RecordBytes().Hex({0x3F, 0x08, 0, 0, 0, 0, 3, 0}).Bits("00010 00 00 00 00").Hex({0, 0, 0x11, 0}).PatchTagLength().Out()},
        {"filled polyline; a repeated point and an unstyled path write nothing", 1,
         [](flaDump& d) {
             std::unique_ptr<flaShape> s(RecordShape(1));
             // The bounds 0 to 200 twips need 9 bits. The repeated {10, 0} adds no zero-length
             // edge, and the path with neither fill nor line adds no records.
             RecordPath(*s, flaPathStyle::kPolyline, MakeFlashTestSolid(255, 0, 0), nullptr,
                        {{0, 0}, {10, 0}, {10, 0}, {10, 10}});
             RecordPath(*s, flaPathStyle::kPolyline, nullptr, nullptr, {{5, 5}, {6, 6}});
             s->Write(d);
         },
         RecordBytes()
             .Hex({0x3F, 0x08, 0, 0, 0, 0, 1, 0})
             .Bits("01001 000000000 011001000 000000000 011001000")
             .Hex({1, 0x00, 255, 0, 0, 255, 0})
             .Bits("0001 0001  0 0 0 0 1 0 1  1 1 0111 0 0 011001000  1 1 0111 0 1 011001000  000000")
             .PatchTagLength()
             .Out()},
        {"move, curve, straight control and a 65535-twip edge", 1,
         [](flaDump& d) {
             std::unique_ptr<flaShape> s(RecordShape(2));
             flaStyle* line = MakeFlashTestLine(0, 0, 0, 0, 1);
             // Points run start, control, anchor: (1,1) to (2,2) by way of (2,1). The next
             // segment's control equals its start, so it is written as a straight vertical edge.
             RecordPath(*s, flaPathStyle::kQuadratic, nullptr, line,
                        {{1, 1}, {2, 1}, {2, 2}, {2, 2}, {2, 2}, {2, 3}});
             // Starts where the first path ended, so no move is written. The count field holds the
             // width less two, so the 65535-twip edge takes 1111, meaning 17 bits.
             RecordPath(*s, flaPathStyle::kPolyline, nullptr, line, {{2, 3}, {2, 3 + 65535 / 20.0f}});
             s->Write(d);
         },
         RecordBytes()
             .Hex({0x3F, 0x08, 0, 0, 0, 0, 2, 0})
             // x 20..40 twips, y 20..65595 (65535 + 60): 18 bits.
             .Bits("10010 000000000000010100 000000000000101000 000000000000010100 010000000000111011")
             .Hex({0, 1, 1, 0, 0, 0, 0, 255})
             .Bits("0001 0001")
             // Line 1 and a move to (20, 20) in 6 bits.
             .Bits("0 0 1 0 0 1 00110 010100 010100 1")
             // Curve: control (+20, 0), anchor (0, +20): 6 bits.
             .Bits("1 0 0100 010100 000000 000000 010100")
             // The segment whose control is its start: a vertical straight edge of +20.
             .Bits("1 1 0100 0 1 010100")
             // The second path goes on from (40, 60): a vertical edge of 65535 in 17 bits.
             .Bits("1 1 1111 0 1 01111111111111111")
             .Bits("000000")
             .PatchTagLength()
             .Out()},
        {"a 70,000-twip edge in two equal pieces", 1,
         [](flaDump& d) {
             std::unique_ptr<flaShape> s(RecordShape(4));
             // -3500 pixels is -70000 twips, beyond what 17 signed bits hold. It is split into two
             // edges of -35000, written as 10111011101001000.
             RecordPath(*s, flaPathStyle::kPolyline, nullptr, MakeFlashTestLine(0, 0, 0, 0, 1),
                        {{0, 0}, {-3500, 0}});
             s->Write(d);
         },
         RecordBytes()
             .Hex({0x3F, 0x08, 0, 0, 0, 0, 4, 0})
             .Bits("10010 101110111010010000 000000000000000000 000000000000000000 000000000000000000")
             .Hex({0, 1, 1, 0, 0, 0, 0, 255})
             .Bits("0001 0001  0 0 1 0 0 0 1")
             .Bits("1 1 1111 0 0 10111011101001000")
             .Bits("1 1 1111 0 0 10111011101001000")
             .Bits("000000")
             .PatchTagLength()
             .Out()},
        {"nested groups reset with the widths written just before", 1,
         [](flaDump& d) {
             std::unique_ptr<flaShape> s(RecordShape(5));
             flaShapeGroup* a = s->AddGroup();
             flaShapeGroup* b = s->AddGroup();
             // A group inside a group is refused.
             EXPECT_EQ(a->AddGroup(), nullptr);
             // Group a gets two fills and a line, so its indexes are 2 and 1 bits wide; group b's
             // reset below is written in those widths.
             for (int i = 0; i < 2; ++i)
                 a->AddStyle(MakeFlashTestSolid(i, 0, 0));
             a->AddStyle(MakeFlashTestLine(0, 0, 0, 0, 1));
             b->AddStyle(MakeFlashTestSolid(0, 9, 0));
             s->Write(d);
         },
         RecordBytes()
             .Hex({0x3F, 0x08, 0, 0, 0, 0, 5, 0})
             .Bits("00010 00 00 00 00")
             .Hex({0, 0})
             .Bits("0001 0001")
             // Group a: the reset in the top group's 1-bit widths.
             .Bits("0 1 1 1 1 1 00010 00 00 0 0 0")
             .Hex({2, 0, 0, 0, 0, 255, 0, 1, 0, 0, 255, 1, 1, 0, 0, 0, 0, 255})
             .Bits("0010 0001")
             // Group b: the reset in group a's widths (2 and 1 bits).
             .Bits("0 1 1 1 1 1 00010 00 00 00 00 0")
             .Hex({1, 0, 0, 9, 0, 255, 0})
             .Bits("0001 0001 000000")
             .PatchTagLength()
             .Out()},
    };
    // Each row gets its own dump and must match both the bytes and the clamp count.
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clamped = 0;
        EXPECT_EQ(RecordWrite(c.width, c.write, &clamped), c.expected);
        EXPECT_EQ(clamped, c.clamped);
    }
}

TEST(FlashRecordBytes, RotationIsTakenModuloAFullTurn)
{
    auto rotated = [](float r) {
        return RecordWrite(640, [r](flaDump& d) {
            flaPlacement p;
            p.SetRotation(r);
            p.SetScaleX(2);
            p.Write(d);
        });
    };
    // A turn larger by 2π must write the same bytes, while 0.1 against 0.2 shows the rotation
    // reaches the bytes at all.
    EXPECT_EQ(rotated(float(2 * M_PI + 0.1)), rotated(0.1f));
    EXPECT_NE(rotated(0.1f), rotated(0.2f));
}

TEST(FlashRecordBytes, StyleArrayCountsEscapeAt255)
{
    // 254 fits the one-byte count; 255 is written as the escape 0xFF followed by a 16-bit count.
    for (int count : {254, 255}) {
        std::vector<uint8_t> bytes = RecordWrite(1, [count](flaDump& d) {
            flaShape shape;
            for (int i = 0; i < count; ++i)
                shape.AddStyle(MakeFlashTestSolid(i, 0, 0), true);
            shape.Write(d);
        });
        // Byte 10 follows the six-byte long header, the two-byte id and the two-byte empty
        // rectangle.
        ASSERT_GT(bytes.size(), 13u);
        if (count == 254) {
            EXPECT_EQ(bytes[10], 254);
            EXPECT_EQ(bytes[11], 0x00); // the first style's type
        } else {
            EXPECT_EQ(bytes[10], 0xFF);
            EXPECT_EQ(bytes[11], 255);
            EXPECT_EQ(bytes[12], 0);
        }
    }
}

} // namespace
