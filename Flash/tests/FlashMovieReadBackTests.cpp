// Our own exports read back: the movie read holds the frames and display
// lists the export wrote, so that writing it again gives the same control
// tags, and every cut of the file is refused or read without harm.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashTestStream.h"

#include "Export/FL_ExportContext.h"
#include "Export/FL_FlashExport.h"
#include "Interface/MessagePanel.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "testing/TestProgressPanel.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Named, not anonymous: the test sources are compiled together.
namespace flash_movie_read_back_tests {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Each tag after the header, but the shape definitions (a shape read and
// written again may order its records otherwise) and the background, which
// the reader gives to the frame that sets it only.
std::vector<Bytes> ReadBackControlTags(const Bytes& file)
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
        if (word >> 6 != 32 && word >> 6 != 9)
            out.emplace_back(file.begin() + long(pos), file.begin() + long(end));
        pos = end;
    }
    // Depths leave a frame in the order of the list they left; the lists of
    // a movie read and of the export may hold the same objects otherwise.
    for (size_t i = 0; i < out.size();) {
        size_t j = i;
        while (j < out.size() && (out[j][0] | out[j][1] << 8) >> 6 == 28)
            ++j;
        std::sort(out.begin() + long(i), out.begin() + long(j));
        i = j + 1;
    }
    return out;
}

struct MatrixTerms {
    int64_t terms[6] = {65536, 65536, 0, 0, 0, 0};
};

// The MATRIX of a PlaceObject2 tag, with the bytes before it and where it
// ends.
MatrixTerms ParseMatrix(const Bytes& tag, size_t& headerEnd, size_t& end)
{
    MatrixTerms m;
    const int flags = tag[2];
    headerEnd = 2 + 1 + 2 + ((flags & 0x02) ? 2 : 0);
    size_t bit = headerEnd * 8;
    auto take = [&](int n, bool sign) {
        int64_t v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = v << 1 | ((tag[bit / 8] >> (7 - bit % 8)) & 1);
        if (sign && n > 0 && (v >> (n - 1)) & 1)
            v -= int64_t(1) << n;
        return v;
    };
    if (!(flags & 0x04)) {
        end = headerEnd;
        return m;
    }
    if (take(1, false)) {
        const int n = int(take(5, false));
        m.terms[0] = take(n, true);
        m.terms[1] = take(n, true);
    }
    if (take(1, false)) {
        const int n = int(take(5, false));
        m.terms[2] = take(n, true);
        m.terms[3] = take(n, true);
    }
    const int n = int(take(5, false));
    m.terms[4] = take(n, true);
    m.terms[5] = take(n, true);
    end = (bit + 7) / 8;
    return m;
}

// The same tags, placements alike within a twip and their scale and
// rotation terms within 1/4096 (float placements carry no more). A movie
// read turns its rotations the other way, as the peg import expects: the
// movie written again has its rotation terms negated.
void ExpectSameTags(const std::vector<Bytes>& a, const std::vector<Bytes>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const int code = (a[i][0] | a[i][1] << 8) >> 6;
        ASSERT_EQ(code, (b[i][0] | b[i][1] << 8) >> 6);
        if (code != 26) {
            EXPECT_EQ(a[i], b[i]);
            continue;
        }
        size_t headA = 0, endA = 0, headB = 0, endB = 0;
        const MatrixTerms ma = ParseMatrix(a[i], headA, endA);
        const MatrixTerms mb = ParseMatrix(b[i], headB, endB);
        ASSERT_EQ(Bytes(a[i].begin() + 2, a[i].begin() + long(headA)), Bytes(b[i].begin() + 2, b[i].begin() + long(headB)));
        for (int t = 0; t < 2; ++t)
            EXPECT_NEAR(double(ma.terms[t]), double(mb.terms[t]), 16.0) << t;
        for (int t = 2; t < 4; ++t)
            EXPECT_NEAR(double(ma.terms[t]), -double(mb.terms[t]), 16.0) << t;
        for (int t = 4; t < 6; ++t)
            EXPECT_NEAR(double(ma.terms[t]), double(mb.terms[t]), 1.0) << t;
        EXPECT_EQ(Bytes(a[i].begin() + long(endA), a[i].end()), Bytes(b[i].begin() + long(endB), b[i].end()));
    }
}

class FlashMovieReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        TestProgressPanel_reset();
        previous = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        folder = FlashTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder + "/movie.swf";
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
        fs::remove_all(folder);
    }
    Bytes Exported(bool scenePlanning)
    {
        FL_ExportSource source;
        source.animationSet = &project.set;
        source.scenePlanning = scenePlanning;
        EXPECT_EQ(FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 80, true, nullptr), 1);
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    FlashExportTestProject project;
    MessagePanelPresenter previous;
    std::string folder;
    std::string path;
};

}  // namespace

TEST_F(FlashMovieReadBack, ExportsReadBackToTheSameFramesAndDisplayLists)
{
    project.AddCameraMove();
    for (bool scenePlanning : {false, true}) {
        SCOPED_TRACE(scenePlanning);
        const Bytes file = Exported(scenePlanning);
        ASSERT_GT(file.size(), 100u);
        flaReader reader;
        flaDump writer;
        flaMovie movie(&reader, &writer, nullptr);
        ASSERT_TRUE(movie.Read(path.c_str(), false, false));
        EXPECT_EQ(movie.GetFrameCount(), file[8 + ((5 + 4 * (file[8] >> 3) + 7) / 8) + 2] |
                                             file[8 + ((5 + 4 * (file[8] >> 3) + 7) / 8) + 3] << 8);
        EXPECT_EQ(movie.GetShapeCount(), FlashExportTestProject::kDistinctCells);
        EXPECT_TRUE(movie.GetUnsupportedFeatures().empty());
        int moving = 0;
        for (int k = 1; k < movie.GetFrameCount(); ++k)
            for (int i = 0; i < movie.GetFrame(k)->GetShapeCount(); ++i)
                moving += movie.GetFrame(k)->GetShapePlacement(i) != movie.GetFrame(k - 1)->GetShapePlacement(i);
        EXPECT_GT(moving, 0);
        Bytes again;
        ASSERT_TRUE(writer.Attach(OpenTestStream(&again)));
        ASSERT_TRUE(movie.WriteOpened());
        ExpectSameTags(ReadBackControlTags(again), ReadBackControlTags(file));
    }
}

TEST_F(FlashMovieReadBack, AnExportCutAtEveryByteIsRefusedWithoutHarm)
{
    const Bytes file = Exported(false);
    ASSERT_GT(file.size(), 100u);
    // Cut with its header as written (the length then lies beyond the
    // bytes), and cut with the length made to fit, so that the tags
    // themselves end anywhere.
    for (size_t n = 0; n < file.size(); ++n) {
        {
            flaReader reader;
            flaMovie movie(&reader, nullptr, nullptr);
            ASSERT_FALSE(movie.ReadBuffer(file.data(), n, false, false)) << n;
            ASSERT_EQ(movie.GetFrameCount(), 0);
        }
        if (n < 21)
            continue;
        Bytes cut(file.begin(), file.begin() + long(n));
        for (int i = 0; i < 4; ++i)
            cut[4 + i] = uint8_t(n >> (8 * i));
        flaReader reader;
        flaMovie movie(&reader, nullptr, nullptr);
        if (movie.ReadBuffer(cut.data(), cut.size(), false, false))
            ASSERT_GT(movie.GetFrameCount(), 0) << n;
    }
}

}  // namespace flash_movie_read_back_tests
