// The movie container: its header, the display-list tags it derives from
// frames that each hold their whole display list, and a write that fails
// loudly.

#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using MovieBytes = std::vector<uint8_t>;

MovieBytes MovieWritten(flaMovie& movie, flaDump& dump, bool expectSuccess = true)
{
    MovieBytes bytes;
    EXPECT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    EXPECT_EQ(movie.WriteOpened(), expectSuccess);
    return bytes;
}

// The tags after the header, without the shape definitions, whose bytes
// belong to the shape records' own tests.
MovieBytes MovieControlTags(const MovieBytes& file, std::vector<int>* definedShapes = nullptr)
{
    MovieBytes out;
    // The rectangle's bit count is the top five bits of byte 8, the first byte after the eight
    // fixed ones; for the empty movie's 0x78 it is 15.
    const int nbits = file[8] >> 3;
    // Skips the rectangle, rounded up to whole bytes, then the four bytes of frame rate and frame
    // count: with 15 bits, 5 + 60 = 65 bits take 9 bytes, so the tags start at 8 + 9 + 4 = 21.
    size_t pos = 8 + (5 + 4 * nbits + 7) / 8 + 4;
    while (pos + 2 <= file.size()) {
        // Each tag starts with a little-endian 16-bit word whose low six bits are the length and
        // the rest the code: 0x87 0x06 reads 0x0687, code 26 and length 7.
        const int word = file[pos] | file[pos + 1] << 8;
        size_t header = 2;
        size_t length = word & 63;
        // A length of 63 is the long form: the real length follows in four bytes, making the
        // header six bytes.
        if (length == 63) {
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        // Clamped to the file size, so a cut-off last tag copies only what is there and the loop
        // never reads past the end.
        const size_t end = std::min(file.size(), pos + header + length);
        // Code 32 marks the shape definitions this helper drops. Their first two payload bytes,
        // the character id, are still collected so a caller can check which shapes were defined.
        if (word >> 6 == 32) {
            if (definedShapes)
                definedShapes->push_back(file[pos + header] | file[pos + header + 1] << 8);
        } else {
            out.insert(out.end(), file.begin() + long(pos), file.begin() + long(end));
        }
        pos = end;
    }
    return out;
}

// Returns a raw pointer for the movie while owner keeps the placement alive. Only depth and x are
// set; everything else stays at the placement's defaults.
flaPlacement* MoviePlacement(std::vector<std::unique_ptr<flaPlacement>>& owner, int depth, float x = 0)
{
    owner.push_back(std::make_unique<flaPlacement>());
    owner.back()->SetDepth(depth);
    owner.back()->SetX(x);
    return owner.back().get();
}

TEST(FlashMovie, TheEmptyMovie)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    // With no size set, the aspect is 4:3.
    EXPECT_DOUBLE_EQ(movie.GetAspect(), 4.0 / 3.0);
    // Rates 0 and 101 are both refused, leaving the rate at 24, as the check below shows.
    movie.SetFrameRate(0);
    movie.SetFrameRate(101);
    // A zero width does not take effect: the written rectangle still reads 640 by 480 pixels,
    // which is 12800 and 9600 twips in 15-bit fields.
    movie.SetSize(0, 480);
    EXPECT_EQ(movie.GetFrameRate(), 24);
    // 23 bytes in all, and the length field 0x17 is that 23. After the 9-byte rectangle come rate
    // 24 as 0x00 0x18, a frame count of 0 and a lone end tag 0x00 0x00.
    EXPECT_EQ(MovieWritten(movie, dump), (MovieBytes{0x46, 0x57, 0x53, 0x04, 0x17, 0x00, 0x00, 0x00, 0x78, 0x00, 0x06,
                                                     0x40, 0x00, 0x00, 0x12, 0xC0, 0x00, 0x00, 0x18, 0x00, 0x00,
                                                     0x00, 0x00}));
}

TEST(FlashMovie, CharactersAreNumberedFromOneCounterAndFramesGrowToAnIndex)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    auto* shape = new flaShape;
    auto* sound = new flaSound;
    // Shapes and sounds draw on one counter: the shape takes 1 and the sound 2.
    EXPECT_EQ(movie.AddShape(shape), 1);
    EXPECT_EQ(movie.AddSound(sound), 2);
    // Adding the same shape again returns its id without using up a new one.
    EXPECT_EQ(movie.AddShape(shape), 1);
    auto* kept = new flaShape;
    kept->SetId(40);
    // A preset id is kept, and the next new shape still gets 3, so the counter does not jump past
    // 40.
    EXPECT_EQ(movie.AddShape(kept), 40);
    EXPECT_EQ(movie.AddShape(new flaShape), 3);
    EXPECT_EQ(movie.FindShape(40), kept);
    // Id 2 belongs to the sound, so the shape lookup finds nothing.
    EXPECT_EQ(movie.FindShape(2), nullptr);
    EXPECT_EQ(movie.FindSound(2), sound);
    EXPECT_EQ(movie.FindSound(-1), nullptr);

    std::vector<std::unique_ptr<flaPlacement>> placements;
    movie.AddFrames(2);
    // Placing in frame 5 when only 2 frames exist grows the movie to 6 frames; the frames added on
    // the way are empty.
    EXPECT_TRUE(movie.PlaceShapeAt(shape, MoviePlacement(placements, 1), 5));
    EXPECT_EQ(movie.GetFrameCount(), 6);
    EXPECT_EQ(movie.GetFrame(5)->ShapeAtDepth(1), shape);
    EXPECT_EQ(movie.GetFrame(4)->GetShapeCount(), 0);
    // Id 77 names no character, so nothing is placed.
    EXPECT_FALSE(movie.PlaceShapeById(77, MoviePlacement(placements, 1), 0));
    // Frame 6 is one past the last index, so this removal fails; frame 5 holds depth 1, so the
    // next one succeeds.
    EXPECT_FALSE(movie.RemoveShapeAt(6, 1));
    EXPECT_TRUE(movie.RemoveShapeAt(5, 1));
}

// Five frames that place new characters, move one, keep one, remove one,
// swap the character at a depth, clip, colour and start a sound twice.
TEST(FlashMovie, DisplayListTagsAgainstThePreviousFrame)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    auto* a = new flaShape;
    auto* b = new flaShape;
    auto* sound = new flaSound;
    sound->SetFormat(flaSound::kAdpcm);
    sound->SetRateCode(1);
    sound->SetSampleBits(16);
    sound->SetChannels(1);
    sound->SetSampleCount(4);
    const uint8_t samples[3] = {9, 8, 7};
    sound->SetData(samples, 3);

    flaPlacement* origin1 = MoviePlacement(placements, 1);
    flaPlacement* origin2 = MoviePlacement(placements, 2);
    flaPlacement* moved1 = MoviePlacement(placements, 1, 0.5f);
    flaPlacement* clip3 = MoviePlacement(placements, 3);
    clip3->SetClip(1);
    clip3->SetClipDepth(5);
    flaColorTransform add;
    add.SetAdd(10, 0, 0, 0);
    flaColorTransform multiply;
    multiply.SetMultiply(256, 128, 0, 256);
    flaStyle red;
    red.SetColor(255, 0, 0, 255);
    flaStyle blue;
    blue.SetColor(0, 0, 255, 255);

    // Each frame is given its whole display list. The writer compares it with the frame before to
    // choose between placing, moving, colouring and removing.
    movie.PlaceShapeAt(a, origin1, 0);
    movie.PlaceShapeAt(b, origin2, 0);
    movie.GetFrame(0)->AssignBackground(red);
    // Placing a and b has already numbered them 1 and 2, so the sound gets 3.
    EXPECT_EQ(movie.AddSound(sound), 3);
    flaSoundInfo start;
    start.SetSoundId(3);

    // Depth 2 repeats unchanged and writes no tag; depth 1 moves to x 0.5 and is written as a
    // move.
    movie.PlaceShapeAt(a, moved1, 1);
    movie.PlaceShapeAt(b, origin2, 1);
    movie.GetFrame(1)->AssignBackground(red);
    // The expected bytes carry the sound's definition in frame 1, just before this start tag, not
    // in frame 0 where the sound was added.
    movie.StartSoundAt(start, 1);

    // Frame 2 leaves out depth 2, which becomes a removal. Depth 1 keeps its placement and gains a
    // colour transform, so it is changed in place.
    movie.PlaceShapeAt(a, moved1, 2);
    movie.SetColorTransformAt(&add, 1, 2);
    movie.GetFrame(2)->AssignBackground(red);

    // Putting b at depth 1, where a stood, is written as a removal followed by a fresh placement.
    movie.PlaceShapeAt(b, origin1, 3);
    movie.PlaceShapeAt(a, clip3, 3);
    movie.GetFrame(3)->AssignBackground(blue);
    movie.StartSoundAt(start, 3);

    // Depth 1 is absent from frame 4, so it is removed. The background matches frame 3, so no
    // background tag is written.
    movie.PlaceShapeAt(a, clip3, 4);
    movie.SetColorTransformAt(&multiply, 3, 4);
    movie.GetFrame(4)->AssignBackground(blue);

    std::vector<int> defined;
    // Only the shapes are defined as shapes; the sound's definition stays among the control tags.
    const MovieBytes tags = MovieControlTags(MovieWritten(movie, dump), &defined);
    EXPECT_EQ(defined, (std::vector<int>{1, 2}));
    // 0xBF 0x03 is the word 0x03BF: length 63, so a 4-byte length of 10 follows. 0x40 0x00 closes
    // each frame, and 0x02 0x07 with a depth is the two-byte removal.
    const MovieBytes expected = {
        // frame 0: two new placements and the background
        0x87, 0x06, 0x06, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00,
        0x87, 0x06, 0x06, 0x02, 0x00, 0x02, 0x00, 0x04, 0x00,
        0x43, 0x02, 0xFF, 0x00, 0x00,
        0x40, 0x00,
        // frame 1: the sound defined and started, depth 1 moved, depth 2 kept
        0xBF, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x00, 0x16, 0x04, 0x00, 0x00, 0x00, 0x09, 0x08, 0x07,
        0xC3, 0x03, 0x03, 0x00, 0x00,
        0x88, 0x06, 0x05, 0x01, 0x00, 0x1C, 0xC8, 0x00, 0x00, 0x00,
        0x40, 0x00,
        // frame 2: depth 1 coloured in place, depth 2 removed
        0x8C, 0x06, 0x0D, 0x01, 0x00, 0x1C, 0xC8, 0x00, 0x00, 0x00, 0x95, 0x40, 0x00, 0x00,
        0x02, 0x07, 0x02, 0x00,
        0x40, 0x00,
        // frame 3: the sound started again, another character at depth 1, a clip, a new background
        0xC3, 0x03, 0x03, 0x00, 0x00,
        0x02, 0x07, 0x01, 0x00,
        0x87, 0x06, 0x06, 0x01, 0x00, 0x02, 0x00, 0x04, 0x00,
        0x89, 0x06, 0x46, 0x03, 0x00, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00,
        0x43, 0x02, 0x00, 0x00, 0xFF,
        0x40, 0x00,
        // frame 4: the clip coloured, depth 1 removed
        0x8D, 0x06, 0x4D, 0x03, 0x00, 0x04, 0x00, 0x69, 0x00, 0x20, 0x00, 0x04, 0x00, 0x06, 0x00,
        0x02, 0x07, 0x01, 0x00,
        0x40, 0x00,
        // End
        0x00, 0x00};
    EXPECT_EQ(tags, expected);
}

TEST(FlashMovie, TheLengthFieldHoldsTheFileSizeAndTheFrameCountTheFrames)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    movie.SetSize(550, 400);
    movie.SetFrameRate(12);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    auto* shape = new flaShape;
    // Every one of the 300 frames moves the shape slightly, so each frame writes a tag and the
    // count reaches 300.
    for (int k = 0; k < 300; ++k)
        movie.PlaceShapeAt(shape, MoviePlacement(placements, 1, float(k) / 300), k);
    const MovieBytes file = MovieWritten(movie, dump);
    ASSERT_GT(file.size(), 30u);
    // Bytes 4 to 7 hold the total file size, little-endian.
    EXPECT_EQ(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24, int(file.size()));
    // The rectangle's size depends on its bit count, so the rate and count offsets are worked out
    // from byte 8, not fixed.
    const size_t rectBytes = (5 + 4 * (file[8] >> 3) + 7) / 8;
    // The whole part of the rate is in the second byte, so 12 frames per second reads 0 then 12.
    EXPECT_EQ(file[8 + rectBytes], 0);
    EXPECT_EQ(file[9 + rectBytes], 12);
    EXPECT_EQ(file[10 + rectBytes] | file[11 + rectBytes] << 8, 300);
}

// A full disk after any number of bytes gives a broken file: the write must
// say so, wherever the stream gave up.
TEST(FlashMovie, AStreamRefusingBytesAfterAnyCountFailsTheWrite)
{
    // Builds the same movie afresh for each run: a raw 5-sample sound started in frame 1 and a
    // shape moving through three frames. The write therefore passes through the header,
    // definitions, placements and frame ends.
    auto build = [](flaMovie& movie, std::vector<std::unique_ptr<flaPlacement>>& placements) {
        auto* shape = new flaShape;
        auto* sound = new flaSound;
        sound->SetFormat(flaSound::kUncompressed);
        sound->SetSampleBits(8);
        sound->SetChannels(1);
        sound->SetSampleCount(5);
        const uint8_t data[5] = {1, 2, 3, 4, 5};
        sound->SetData(data, 5);
        movie.AddSound(sound);
        flaSoundInfo info;
        info.SetSoundId(sound->GetId());
        for (int k = 0; k < 3; ++k)
            movie.PlaceShapeAt(shape, MoviePlacement(placements, 1, 0.25f * float(k)), k);
        movie.StartSoundAt(info, 1);
    };
    // A first, unlimited write measures the full length, which bounds the cut points tried below.
    size_t length = 0;
    {
        flaDump dump;
        flaMovie movie(nullptr, &dump, nullptr);
        std::vector<std::unique_ptr<flaPlacement>> placements;
        build(movie, placements);
        length = MovieWritten(movie, dump).size();
        ASSERT_GT(length, 40u);
    }
    for (bool unbuffered : {true, false}) {
        // Tries every cut point from 0 to length - 1, with the stream opened both unbuffered and
        // buffered; each write must report failure.
        for (long limit = 0; limit < long(length); ++limit) {
            SCOPED_TRACE(std::to_string(limit) + (unbuffered ? " unbuffered" : " buffered"));
            flaDump dump;
            flaMovie movie(nullptr, &dump, nullptr);
            std::vector<std::unique_ptr<flaPlacement>> placements;
            build(movie, placements);
            MovieBytes bytes;
            // Attaching still succeeds; the stream refuses only once the limit is reached.
            ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes, limit, unbuffered)));
            EXPECT_FALSE(movie.WriteOpened());
        }
    }
}

TEST(FlashMovie, MoreFramesThanTheHeaderCanCountAreRefused)
{
    const std::string path = ::testing::TempDir() + "flash_movie_frames.swf";
    std::remove(path.c_str());
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    // One frame past kMaxFrames is refused before anything is created, so the path must still be
    // missing afterwards.
    movie.AddFrames(flaMovie::kMaxFrames + 1);
    EXPECT_FALSE(movie.Write(path.c_str()));
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);

    flaMovie largest(nullptr, &dump, nullptr);
    largest.AddFrames(flaMovie::kMaxFrames);
    ASSERT_TRUE(largest.Write(path.c_str()));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint8_t header[21] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    // With the default 640 by 480 size the rectangle takes 9 bytes, so the frame count sits at
    // bytes 19 and 20 and must read back kMaxFrames exactly.
    EXPECT_EQ(header[19] | header[20] << 8, flaMovie::kMaxFrames);
    std::remove(path.c_str());
}

TEST(FlashMovie, AFileThatCannotBeCreatedFailsTheWrite)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    // The missing folder fails at open. /dev/full opens but refuses every write, so this failure
    // has to come from writing itself.
    EXPECT_FALSE(movie.Write("/nonexistent-folder/movie.swf"));
    EXPECT_FALSE(movie.Write("/dev/full"));
}

}  // namespace
