// Reading movies: refusals of what is not a movie we can hold, our own
// exports read back, the display lists compared with the rule of every
// later frame on random tag streams, sprites, and movies of other writers.

#include "Import/FL_DecodeBitmap.h"
#include "Movie/flaFeature.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSprite.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashTestShapes.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Named, not anonymous: the test sources are compiled together.
namespace flash_movie_read_tests {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& b, int v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

Bytes Tag(int code, const Bytes& body = {}, bool forceLong = false)
{
    Bytes b;
    if (body.size() < 63 && !forceLong) {
        PutU16(b, code << 6 | int(body.size()));
    } else {
        PutU16(b, code << 6 | 63);
        PutU32(b, uint32_t(body.size()));
    }
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Bits written most significant first.
struct BitWriter {
    Bytes bytes;
    int used = 8;
    void Put(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            if ((v >> i) & 1)
                bytes.back() |= uint8_t(0x80 >> used);
            ++used;
        }
    }
};

// A MATRIX of a translation only, in twips.
Bytes Translation(int x, int y)
{
    BitWriter w;
    w.Put(0, 1);
    w.Put(0, 1);
    if (x == 0 && y == 0) {
        w.Put(0, 5);
        return w.bytes;
    }
    w.Put(20, 5);
    w.Put(uint32_t(x) & 0xFFFFF, 20);
    w.Put(uint32_t(y) & 0xFFFFF, 20);
    return w.bytes;
}

// A CXFORMWITHALPHA with add terms only.
Bytes AddTerms(int red)
{
    BitWriter w;
    w.Put(1, 1);
    w.Put(0, 1);
    w.Put(12, 4);
    for (int i = 0; i < 4; ++i)
        w.Put(uint32_t(i == 0 ? red : 0) & 0xFFF, 12);
    return w.bytes;
}

// A whole movie of the frame (in twips), the frame count and the tags; the
// End tag is the caller's.
Bytes Movie(int frames, const std::vector<Bytes>& tags, int xmax = 6400, int ymax = 4800, char first = 'F')
{
    Bytes b = {uint8_t(first), 'W', 'S', 6, 0, 0, 0, 0};
    BitWriter rect;
    rect.Put(16, 5);
    rect.Put(0, 16);
    rect.Put(uint32_t(xmax) & 0xFFFF, 16);
    rect.Put(0, 16);
    rect.Put(uint32_t(ymax) & 0xFFFF, 16);
    b.insert(b.end(), rect.bytes.begin(), rect.bytes.end());
    PutU16(b, 12 << 8);
    PutU16(b, frames);
    for (const Bytes& t : tags)
        b.insert(b.end(), t.begin(), t.end());
    const uint32_t length = uint32_t(b.size());
    for (int i = 0; i < 4; ++i)
        b[4 + i] = uint8_t(length >> (8 * i));
    return b;
}

// An empty DefineShape: no styles, the end record alone.
Bytes EmptyShape(int id)
{
    Bytes body;
    PutU16(body, id);
    body.insert(body.end(), {0x00, 0x00, 0x00, 0x00, 0x00});
    return Tag(2, body);
}

Bytes PlaceObject(int id, int depth, int serial)
{
    Bytes body;
    PutU16(body, id);
    PutU16(body, depth);
    const Bytes m = Translation(serial * 20, 0);
    body.insert(body.end(), m.begin(), m.end());
    return Tag(4, body);
}

Bytes PlaceObject2(int flags, int depth, int id, int serial, int red)
{
    Bytes body = {uint8_t(flags)};
    PutU16(body, depth);
    if (flags & 0x02)
        PutU16(body, id);
    if (flags & 0x04) {
        const Bytes m = Translation(serial * 20, 0);
        body.insert(body.end(), m.begin(), m.end());
    }
    if (flags & 0x08) {
        const Bytes c = AddTerms(red);
        body.insert(body.end(), c.begin(), c.end());
    }
    return Tag(26, body);
}

Bytes RemoveObject(int id, int depth)
{
    Bytes body;
    PutU16(body, id);
    PutU16(body, depth);
    return Tag(5, body);
}

Bytes RemoveObject2(int depth)
{
    Bytes body;
    PutU16(body, depth);
    return Tag(28, body);
}

Bytes Sprite(int id, int frames, const std::vector<Bytes>& tags)
{
    Bytes body;
    PutU16(body, id);
    PutU16(body, frames);
    for (const Bytes& t : tags)
        body.insert(body.end(), t.begin(), t.end());
    return Tag(39, body, true);
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct ReadMovie {
    flaReader reader;
    flaDump writer;
    flaMovie movie{&reader, &writer, nullptr};
    bool ok = false;
    explicit ReadMovie(const Bytes& bytes) { ok = movie.ReadBuffer(bytes.data(), bytes.size(), false, false); }
};

class CancelAfter : public flaMovie::Progress {
public:
    explicit CancelAfter(int steps) : m_steps(steps) {}
    bool Step(float) override { return m_steps-- > 0; }

private:
    int m_steps;
};

// The control tags of a file after its header, without the shape
// definitions and the background, whose bytes belong to other tests.
std::vector<Bytes> ControlTags(const Bytes& file)
{
    std::vector<Bytes> out;
    const int nbits = file[8] >> 3;
    size_t pos = 8 + (5 + 4 * nbits + 7) / 8 + 4;
    while (pos + 2 <= file.size()) {
        const int word = file[pos] | file[pos + 1] << 8;
        size_t header = 2;
        size_t length = word & 63;
        if (length == 63) {
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        const size_t end = std::min(file.size(), pos + header + length);
        const int code = word >> 6;
        if (code != 32 && code != 9)
            out.emplace_back(file.begin() + long(pos), file.begin() + long(end));
        pos = end;
    }
    return out;
}

Bytes Written(flaMovie& movie, flaDump& dump)
{
    Bytes bytes;
    EXPECT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    EXPECT_TRUE(movie.WriteOpened());
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------- refusals

TEST(FlashMovieRead, RefusesWhatItCannotHoldWithTheReasonAndNoFrames)
{
    const Bytes good = Movie(2, {Tag(1), Tag(1), Tag(0)});
    Bytes lengthBeyond = good;
    lengthBeyond[4] = uint8_t(good.size() + 1);
    Bytes twenty = good;
    twenty[4] = 20;
    Bytes text(200, 'a');
    const std::string words = "This is a text file, not a movie at all.\n";
    text.assign(words.begin(), words.end());
    // 1,000 shapes placed once, then 65,535 frames that all show them.
    std::vector<Bytes> crowd = {EmptyShape(1)};
    for (int depth = 1; depth <= 1000; ++depth)
        crowd.push_back(PlaceObject(1, depth, 0));
    crowd.push_back(Tag(0));
    const Bytes crowded = Movie(65535, crowd);
    ASSERT_LT(crowded.size(), 10u * 1024u);
    // The same crowd inside a sprite of 65,535 frames.
    std::vector<Bytes> inner;
    for (int depth = 1; depth <= 1000; ++depth)
        inner.push_back(PlaceObject(1, depth, 0));
    inner.push_back(Tag(0));
    const Bytes crowdedSprite = Movie(1, {EmptyShape(1), Sprite(2, 65535, inner), Tag(1), Tag(0)});

    const struct {
        const char* name;
        Bytes bytes;
        flaReadResult result;
        const char* key;
    } cases[] = {
        {"zlib-compressed", Movie(2, {Tag(1), Tag(0)}, 6400, 4800, 'C'), flaReadResult::Compressed,
         "FL_CompressedMovie"},
        {"LZMA-compressed", Movie(2, {Tag(1), Tag(0)}, 6400, 4800, 'Z'), flaReadResult::Compressed,
         "FL_CompressedMovie"},
        {"text file", text, flaReadResult::NotFlash, "NotAFlashMovie"},
        {"header only", Bytes(good.begin(), good.begin() + 6), flaReadResult::CannotReadHeader, "NotAFlashMovie"},
        {"length beyond the file", lengthBeyond, flaReadResult::LengthBeyondFile, "NotAFlashMovie"},
        {"length of 20", twenty, flaReadResult::TooShort, "NotAFlashMovie"},
        {"zero-height frame", Movie(2, {Tag(1), Tag(0)}, 6400, 0), flaReadResult::FrameTooSmall, "NotAFlashMovie"},
        {"frame under a pixel wide", Movie(2, {Tag(1), Tag(0)}, 19, 4800), flaReadResult::FrameTooSmall,
         "NotAFlashMovie"},
        {"65,535 frames of 1,000 shapes", crowded, flaReadResult::TooLarge, "FL_MovieTooLarge"},
        {"a sprite of 65,535 frames of 1,000 shapes", crowdedSprite, flaReadResult::TooLarge, "FL_MovieTooLarge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadMovie read(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.movie.GetReadResult(), c.result);
        EXPECT_STREQ(flaReadResultKey(read.movie.GetReadResult()), c.key);
        // Refused before any frame is made for it.
        EXPECT_EQ(read.movie.GetFrameCount(), 0);
    }
    // A header asking for more than we load, over as many bytes.
    Bytes huge(size_t(flaMovie::kMaxFileSize) + 1);
    std::copy(good.begin(), good.end(), huge.begin());
    for (int i = 0; i < 4; ++i)
        huge[4 + i] = uint8_t(huge.size() >> (8 * i));
    ReadMovie hugeRead(huge);
    EXPECT_EQ(hugeRead.movie.GetReadResult(), flaReadResult::TooLarge);
    EXPECT_EQ(hugeRead.reader.GetBufferSize(), 0u);

    ReadMovie fine(good);
    EXPECT_TRUE(fine.ok);
    EXPECT_EQ(fine.movie.GetFrameCount(), 2);
}

TEST(FlashMovieRead, AFileIsReadFromItsPathAndRefusedFromItsHeader)
{
    const std::string folder = FlashTestFolder("FlashMovieReadPath");
    fs::create_directories(folder);
    const Bytes good = Movie(3, {EmptyShape(1), PlaceObject(1, 1, 5), Tag(1), Tag(0)});
    const std::string path = folder + "/movie.swf";
    WriteFile(path, good);
    {
        flaReader reader;
        flaMovie movie(&reader, nullptr, nullptr);
        ASSERT_TRUE(movie.Read(path.c_str(), false, false));
        EXPECT_EQ(movie.GetFrameCount(), 3);
        EXPECT_EQ(movie.GetFrame(2)->GetShapeCount(), 1);
        // The reader holds nothing afterwards.
        EXPECT_EQ(reader.GetBufferSize(), 0u);
    }
    Bytes cut(good.begin(), good.end() - 3);
    WriteFile(path, cut);
    {
        flaReader reader;
        flaMovie movie(&reader, nullptr, nullptr);
        EXPECT_FALSE(movie.Read(path.c_str(), false, false));
        EXPECT_EQ(movie.GetReadResult(), flaReadResult::LengthBeyondFile);
    }
    {
        flaReader reader;
        flaMovie movie(&reader, nullptr, nullptr);
        EXPECT_FALSE(movie.Read((folder + "/missing.swf").c_str(), false, false));
        EXPECT_EQ(movie.GetReadResult(), flaReadResult::CannotOpen);
    }
    fs::remove_all(folder);
}

TEST(FlashMovieRead, ACancelWhileReadingFailsTheRead)
{
    std::vector<Bytes> tags = {EmptyShape(1)};
    for (int k = 0; k < 20; ++k) {
        tags.push_back(PlaceObject(1, 1, k));
        tags.push_back(Tag(1));
    }
    tags.push_back(Tag(0));
    const Bytes bytes = Movie(20, tags);
    for (int steps : {0, 1, 10, 40}) {
        flaReader reader;
        CancelAfter cancel(steps);
        flaMovie movie(&reader, nullptr, &cancel);
        EXPECT_FALSE(movie.ReadBuffer(bytes.data(), bytes.size(), false, false)) << steps;
        EXPECT_EQ(movie.GetReadResult(), flaReadResult::Cancelled);
        EXPECT_EQ(flaReadResultKey(movie.GetReadResult()), nullptr);
    }
    flaReader reader;
    CancelAfter never(1000);
    flaMovie movie(&reader, nullptr, &never);
    EXPECT_TRUE(movie.ReadBuffer(bytes.data(), bytes.size(), false, false));
}

TEST(FlashMovieRead, TagsCutByTheEndOfTheFileEndTheReadingWithWhatCameBefore)
{
    const Bytes whole = Movie(4, {EmptyShape(1), PlaceObject(1, 1, 1), Tag(1), PlaceObject(1, 2, 2), Tag(1), Tag(0)});
    // The header's length follows the cut: the bytes are all there is.
    for (size_t n = 21; n <= whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + long(n));
        for (int i = 0; i < 4; ++i)
            cut[4 + i] = uint8_t(n >> (8 * i));
        ReadMovie read(cut);
        SCOPED_TRACE(n);
        if (!read.ok) {
            EXPECT_NE(read.movie.GetReadResult(), flaReadResult::Ok);
            continue;
        }
        ASSERT_EQ(read.movie.GetFrameCount(), 4);
        if (n == whole.size())
            EXPECT_EQ(read.movie.GetFrame(3)->GetShapeCount(), 2);
    }
}

TEST(FlashMovieRead, FeaturesAreNotedOnceInTheOrderMetAndLaterTagKindsGetOurCode)
{
    const Bytes bytes = Movie(1, {Tag(12), Tag(46), Tag(12), Tag(43, {'a', 0}), Tag(70, {0, 1, 0}), Tag(83),
                                  Tag(90), Tag(3), Tag(40), Tag(7), Tag(10), Tag(1), Tag(0)});
    ReadMovie read(bytes);
    ASSERT_TRUE(read.ok);
    const std::vector<int> expected = {kFeatureAction,       kFeatureMorphShape,    kFeatureFrameLabel,
                                       kFeatureLaterVersion, kFeatureFreeCharacter, kFeatureNameCharacter,
                                       kFeatureButton,       kFeatureFont};
    EXPECT_EQ(read.movie.GetUnsupportedFeatures(), expected);
    for (int code = 0; code < kFeatureCount; ++code)
        EXPECT_NE(flaFeatureKey(code), nullptr);
    EXPECT_STREQ(flaFeatureKey(kFeatureLaterVersion), "FL_UnsupportedLaterVersion");
    EXPECT_EQ(flaFeatureKey(kFeatureCount), nullptr);
}

TEST(FlashMovieRead, HeaderGivesSizeRateAndAspect)
{
    const Bytes bytes = Movie(1, {Tag(0)}, 11000, 6000);
    Bytes half = bytes;
    half[8 + 9] = 0x80;  // 12.5 frames per second
    ReadMovie read(half);
    ASSERT_TRUE(read.ok);
    int w = 0, h = 0;
    read.movie.GetSize(w, h);
    EXPECT_EQ(w, 550);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(read.movie.GetFrameRate(), 12);
    EXPECT_DOUBLE_EQ(read.movie.GetAspect(), 11000.0 / 6000.0);
}

// ---------------------------------------------- the rule of later frames

namespace {

// The display lists as the reading rule states them: every tag changes
// every frame from the current one to the last.
struct LiteralModel {
    struct Entry {
        int id, depth, serial, extra;  // extra: colour red term, or sprite frame
        bool operator==(const Entry& o) const
        {
            return id == o.id && depth == o.depth && serial == o.serial && extra == o.extra;
        }
    };
    struct Frame {
        std::vector<Entry> shapes, sprites;
    };
    std::vector<Frame> frames;
    int current = 0;
    std::vector<int> shapeIds, spriteIds;

    bool IsShape(int id) const { return std::count(shapeIds.begin(), shapeIds.end(), id) != 0; }
    bool IsSprite(int id) const { return std::count(spriteIds.begin(), spriteIds.end(), id) != 0; }
    static Entry* At(std::vector<Entry>& list, int depth)
    {
        for (Entry& e : list)
            if (e.depth == depth)
                return &e;
        return nullptr;
    }
    static void Erase(std::vector<Entry>& list, int depth)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].depth == depth) {
                list.erase(list.begin() + long(i));
                return;
            }
    }
    bool Live() const { return current < int(frames.size()); }
    void PlaceShape(int id, int depth, int serial)
    {
        for (size_t k = size_t(current); k < frames.size(); ++k) {
            if (Entry* e = At(frames[k].shapes, depth)) {
                e->id = id;
                e->serial = serial;
            } else {
                frames[k].shapes.push_back({id, depth, serial, 0});
            }
        }
    }
    void PlaceSprite(int id, int depth, int serial)
    {
        for (size_t k = size_t(current); k < frames.size(); ++k) {
            if (Entry* e = At(frames[k].sprites, depth)) {
                e->id = id;
                e->serial = serial;
            } else {
                frames[k].sprites.push_back({id, depth, serial, int(k) - current});
            }
        }
    }
    void Place(bool sprite, int id, int depth, int serial)
    {
        if (sprite && IsSprite(id))
            PlaceSprite(id, depth, serial);
        else if (!sprite && IsShape(id))
            PlaceShape(id, depth, serial);
    }
    void Remove(bool sprite, int depth)
    {
        for (size_t k = size_t(current); k < frames.size(); ++k)
            Erase(sprite ? frames[k].sprites : frames[k].shapes, depth);
    }
    void PlaceObject(int id, int depth, int serial)
    {
        if (!Live())
            return;
        if (IsShape(id))
            PlaceShape(id, depth, serial);
        else if (IsSprite(id))
            PlaceSprite(id, depth, serial);
    }
    void PlaceObject2(int flags, int depth, int id, int serial, int red)
    {
        if (!Live())
            return;
        const bool move = flags & 1, hasCharacter = flags & 2;
        bool sprite;
        if (hasCharacter) {
            sprite = IsSprite(id) && !IsShape(id);
        } else {
            sprite = current > 0 && At(frames[current - 1].sprites, depth) && !At(frames[current - 1].shapes, depth);
            id = -1;
        }
        std::vector<Entry>& kind = sprite ? frames[current].sprites : frames[current].shapes;
        if (flags & 4) {
            if (move && !hasCharacter) {
                for (size_t k = size_t(current); k < frames.size(); ++k)
                    if (Entry* e = At(sprite ? frames[k].sprites : frames[k].shapes, depth))
                        e->serial = serial;
            } else {
                if (move && At(kind, depth))
                    Remove(sprite, depth);
                Place(sprite, id, depth, serial);
            }
        } else if (move && hasCharacter && At(kind, depth)) {
            const int was = At(kind, depth)->serial;
            Remove(sprite, depth);
            Place(sprite, id, depth, was);
        }
        if (flags & 8)
            for (size_t k = size_t(current); k < frames.size(); ++k)
                if (Entry* e = At(frames[k].shapes, depth))
                    e->extra = red;
    }
    void RemoveObject(int id, int depth)
    {
        if (!Live())
            return;
        if (IsShape(id))
            Remove(false, depth);
        else if (IsSprite(id))
            Remove(true, depth);
    }
    void RemoveObject2(int depth)
    {
        if (!Live())
            return;
        const bool sprite = !At(frames[current].shapes, depth) && At(frames[current].sprites, depth);
        Remove(sprite, depth);
    }
};

std::vector<LiteralModel::Entry> ReadShapes(const flaFrame& frame, int width)
{
    std::vector<LiteralModel::Entry> out;
    for (int i = 0; i < frame.GetShapeCount(); ++i) {
        const flaColorTransform* t = frame.GetShapeColorTransform(i);
        out.push_back({frame.GetShape(i)->GetId(), frame.GetShapePlacement(i)->GetDepth(),
                       int(std::lround(frame.GetShapePlacement(i)->GetX() * width)),
                       t && t->HasAdd() ? int(t->GetAdd(0)) : 0});
    }
    return out;
}

std::vector<LiteralModel::Entry> ReadSprites(const flaFrame& frame, int width)
{
    std::vector<LiteralModel::Entry> out;
    for (int i = 0; i < frame.GetSpriteCount(); ++i)
        out.push_back({frame.GetSprite(i)->GetId(), frame.GetSpritePlacement(i)->GetDepth(),
                       int(std::lround(frame.GetSpritePlacement(i)->GetX() * width)), frame.GetSpriteFrame(i)});
    return out;
}

}  // namespace

TEST(FlashMovieRead, DisplayListsFollowTheRuleOfEveryLaterFrameOnRandomTagStreams)
{
    std::mt19937 random(79);
    const int ids[] = {1, 2, 3, 4, 5, 9};
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        LiteralModel model;
        const int frameCount = 1 + pick(8);
        model.frames.resize(size_t(frameCount));
        model.shapeIds = {1, 2, 3};
        model.spriteIds = {4, 5};
        std::vector<Bytes> tags = {EmptyShape(1), EmptyShape(2), EmptyShape(3), Sprite(4, 2, {Tag(1), Tag(0)}),
                                   Sprite(5, 0, {Tag(0)})};
        const int ops = pick(50);
        for (int op = 0; op < ops; ++op) {
            const int serial = op + 1;
            const int depth = 1 + pick(4);
            const int id = ids[pick(6)];
            switch (pick(6)) {
            case 0:
                tags.push_back(Tag(1));
                ++model.current;
                break;
            case 1:
                tags.push_back(PlaceObject(id, depth, serial));
                model.PlaceObject(id, depth, serial);
                break;
            case 2:
            case 3: {
                const int flags = pick(16);
                tags.push_back(PlaceObject2(flags, depth, id, serial, serial));
                model.PlaceObject2(flags, depth, id, serial, serial);
                break;
            }
            case 4:
                tags.push_back(RemoveObject(id, depth));
                model.RemoveObject(id, depth);
                break;
            default:
                tags.push_back(RemoveObject2(depth));
                model.RemoveObject2(depth);
                break;
            }
        }
        tags.push_back(Tag(0));
        ReadMovie read(Movie(frameCount, tags));
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.movie.GetFrameCount(), frameCount);
        for (int k = 0; k < frameCount; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(ReadShapes(*read.movie.GetFrame(k), 320), model.frames[size_t(k)].shapes);
            ASSERT_EQ(ReadSprites(*read.movie.GetFrame(k), 320), model.frames[size_t(k)].sprites);
        }
    }
}

// -------------------------------------------------------------- sprites

TEST(FlashSprite, WrittenSpritesReadBackWithTheirTimelineAndPlacements)
{
    flaReader reader;
    flaDump dump;
    flaMovie movie(&reader, &dump, nullptr);
    movie.SetSize(400, 300);
    auto shapes = MakeFlashTestShapes(400);
    flaShape* shape = shapes[0].release();
    movie.AddShape(shape);
    auto* sprite = new flaSprite(&movie);
    sprite->AddFrames(3);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    for (int k = 0; k < 3; ++k) {
        placements.push_back(std::make_unique<flaPlacement>());
        placements.back()->SetDepth(1);
        placements.back()->SetX(0.1f * float(k));
        sprite->PlaceShapeById(shape->GetId(), placements.back().get(), k);
    }
    movie.AddSprite(sprite);
    movie.AddFrames(8);
    placements.push_back(std::make_unique<flaPlacement>());
    placements.back()->SetDepth(2);
    placements.back()->SetY(0.25f);
    for (int k = 3; k < 8; ++k)
        movie.PlaceSpriteById(sprite->GetId(), placements.back().get(), k, k - 3);
    const Bytes file = Written(movie, dump);

    // One DefineSprite, before the frame that first places it.
    int defines = 0;
    for (const Bytes& tag : ControlTags(file))
        defines += (tag[0] | tag[1] << 8) >> 6 == 39;
    EXPECT_EQ(defines, 1);

    ReadMovie read(file);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.movie.GetSpriteCount(), 1);
    const flaSprite* back = read.movie.GetSprite(0);
    EXPECT_EQ(back->GetId(), sprite->GetId());
    EXPECT_EQ(back->GetFrameCountRead(), 3);
    ASSERT_EQ(back->GetFrameCount(), 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(back->GetFrame(k)->GetShapeCount(), 1);
        EXPECT_EQ(back->GetFrame(k)->GetShape(0), read.movie.FindShape(shape->GetId()));
        EXPECT_NEAR(back->GetFrame(k)->GetShapePlacement(0)->GetX(), 0.1 * k, 1.0 / 8000);
    }
    for (int k = 0; k < 8; ++k) {
        const flaFrame& frame = *read.movie.GetFrame(k);
        ASSERT_EQ(frame.GetSpriteCount(), k < 3 ? 0 : 1) << k;
        if (k >= 3) {
            EXPECT_EQ(frame.SpriteFrameAtDepth(2), k - 3);
            EXPECT_NEAR(frame.SpritePlacementAtDepth(2)->GetY(), 0.25, 1.0 / 8000);
        }
    }
    // Written again, the movie gives the same tags.
    EXPECT_EQ(ControlTags(Written(read.movie, read.writer)), ControlTags(file));
}

TEST(FlashSprite, AnEmptySpriteWritesItsHeaderAndEndOnly)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    flaSprite sprite(&movie);
    sprite.SetId(7);
    Bytes bytes;
    ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    sprite.Write(dump);
    sprite.Write(dump);
    dump.Close();
    const Bytes expected = {0xFF, 0x09, 6, 0, 0, 0, 7, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST(FlashSprite, WhatASpriteCannotBringIsRecordedInItsParent)
{
    const Bytes bytes = Movie(1, {Sprite(3, 1, {Tag(12), Tag(43, {'x', 0}), Tag(1), Tag(0)}), Tag(1), Tag(0)});
    ReadMovie read(bytes);
    ASSERT_TRUE(read.ok);
    const std::vector<int> expected = {kFeatureAction, kFeatureFrameLabel};
    EXPECT_EQ(read.movie.GetUnsupportedFeatures(), expected);
    ASSERT_EQ(read.movie.GetSpriteCount(), 1);
    EXPECT_EQ(read.movie.GetSprite(0)->GetUnsupportedFeatures(), expected);
}

TEST(FlashSprite, ASpriteTagClaimingMoreThanItsBodyStopsAtItsEnd)
{
    // The inner tag states 40 bytes but the sprite ends after 3: what follows
    // the sprite is read as the movie's.
    Bytes inner;
    PutU16(inner, 26 << 6 | 40);
    inner.insert(inner.end(), {0x06, 0x01, 0x00});
    const Bytes bytes =
        Movie(2, {EmptyShape(1), Sprite(3, 1, {inner}), PlaceObject(1, 1, 4), Tag(1), Tag(1), Tag(0)});
    ReadMovie read(bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.movie.GetFrame(1)->GetShapeCount(), 1);
}

}  // namespace flash_movie_read_tests
