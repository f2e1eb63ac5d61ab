// Damaged movie files: each is refused with an error that says what is
// wrong, or opens and plays through every time without a crash (the
// sanitizers' build runs these too).

#include "support/MovieTestSupport.h"
#include "support/WaveTestSupport.h"

#include "MMX_Movie.h"
#include "MMX_MoviePlayer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace {

std::string MvReadBytes(const UT_String& path)
{
    std::ifstream in(path.str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

UT_String MvWriteBytes(const UT_String& folder, const char* name, const std::string& bytes)
{
    const UT_String path = UT_AddTrailingSlash(folder) + name;
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
}

class MovieHostileTests : public ::testing::Test {
public:
    void SetUp() override
    {
        // FFmpeg's complaints about each damaged file would drown the output.
        m_logLevel = av_log_get_level();
        av_log_set_level(AV_LOG_QUIET);
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        const UT_String made = MvMake(folder, MvKind::kPictureAndSound);
        ASSERT_FALSE(made.IsEmpty()) << "the ffmpeg program is needed to make the movie";
        good = MvReadBytes(made);
        ASSERT_GT(good.size(), 4096u);
    }
    void TearDown() override
    {
        UT_DeleteFile(folder);
        av_log_set_level(m_logLevel);
    }

    UT_String folder;
    std::string good;

private:
    int m_logLevel = 0;
};

TEST_F(MovieHostileTests, FilesThatAreNoMovieAreRefusedWithTheirReason)
{
    const struct {
        const char* name;
        std::string bytes;
        int error;
    } cases[] = {
        {"empty.mov", "", AVERROR_INVALIDDATA},
        {"text.mov", "not a movie at all, just some words\n", AVERROR_INVALIDDATA},
        {"header.mov", good.substr(0, 64), AVERROR_INVALIDDATA},
        // The muxer writes the index last: without it there is no movie.
        {"truncated.mov", good.substr(0, good.size() / 2), AVERROR_INVALIDDATA},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_FALSE(MMX_Movie::Open(MvWriteBytes(folder, c.name, c.bytes), error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    int error = 0;
    EXPECT_FALSE(MMX_Movie::Open(UT_AddTrailingSlash(folder) + "missing.mov", error));
    EXPECT_EQ(error, AVERROR(ENOENT));
    EXPECT_FALSE(MMX_Movie::Open(UT_String(), error));
}

// Bytes changed anywhere (in the pictures, the sound or the index): the
// movie is refused or plays from start to end, every picture of the size
// the movie said, at times within the movie.
TEST_F(MovieHostileTests, DamagedMoviesOpenAndPlayOrAreRefused)
{
    FxAudioDevice device;
    std::mt19937 random(66);
    for (int round = 0; round < 24; ++round) {
        std::string bytes = good;
        const size_t from = round % 2 ? bytes.size() - std::min<size_t>(bytes.size(), 2048) : 0;
        std::uniform_int_distribution<size_t> where(from, bytes.size() - 1);
        for (int i = 0; i < 1 + round; ++i)
            bytes[where(random)] = static_cast<char>(random());
        int error = 0;
        std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(MvWriteBytes(folder, "damaged.mov", bytes), error);
        if (!movie) {
            EXPECT_LT(error, 0) << "round " << round;
            continue;
        }
        const int32_t width = movie->GetWidth(), height = movie->GetHeight(), duration = movie->GetDuration();
        EXPECT_GE(duration, 0);
        MMX_MoviePlayer player(std::move(movie));
        for (int32_t time : {duration, 0, duration / 2, duration / 3}) {
            player.SetTime(time);
            const MMX_MoviePlayer::Picture picture = player.GetPicture();
            if (picture) {
                EXPECT_EQ(picture->width, width);
                EXPECT_EQ(picture->height, height);
                EXPECT_EQ(picture->pixels.size(), size_t(width) * size_t(height) * 4);
            }
        }
        player.GotoBeginning();
        player.Start();
        for (int block = 0; block < 40 && player.IsPlaying(); ++block) {
            device.Pull(MMX_Mixer::kRate / 10);
            player.GetPicture();
            EXPECT_LE(player.GetTime(), duration);
        }
    }
}

} // namespace
