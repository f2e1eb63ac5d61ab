/*
 * Each test gets a fresh temporary folder and a subscription to the model's notifications. Make
 * then writes one WAV file per placement, registers each file with the shared sound engine, and
 * applies the placement's frame range, time range and repeat count. It then builds an
 * SE_SoundLevelDlgData over the resulting element list. Each notification code posted after the
 * model is built is collected in `codes`. TearDown unsubscribes, destroys the model, removes the
 * sounds and deletes the folder, in that order.
 */
#pragma once

// A working list of sound elements on files the test probe measures, with
// the sound-level editor's model on it and the codes it posted.

#include "Data/SE_SoundLevelDlgData.h"
#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "SoundTestSupport.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One sample's length at 44100 samples per second, about 22.7 microseconds.
constexpr double kDataTestSample = 1.0 / 44100;

// One element to place: frames [first, end), region [start, stop] seconds
// of a file playing `seconds`, repeated `loops` times.
struct DataTestPlacement {
    int32_t first, end;
    double start, stop;
    uint32_t loops = 1;
    double seconds = 10;
};

class SoundLevelDataFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        // The callback captures `this`, so TearDown removes the observer before the fixture goes
        // away.
        m_observer = NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification& n) { codes.push_back(SE_SoundLevelDlgData::NotificationCode(n)); },
            SE_SoundLevelDlgData::kNotificationName);
    }
    void TearDown() override
    {
        NSNotificationCenterRef::defaultCenter().removeObserver(m_observer);
        // The model is destroyed before Clear, so it goes while the engine still holds every sound
        // in the list it points to.
        data.reset();
        Clear();
        std::filesystem::remove_all(m_folder.str());
    }

    void Clear()
    {
        // The engine is a process-wide singleton, so each test's sounds are removed by id;
        // otherwise they would stay registered into later tests.
        for (const AS_SoundElement& element : list)
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
        list.clear();
    }

    UT_String File(double seconds)
    {
        // A per-fixture counter gives s0.wav, s1.wav and so on, so every placement plays its own
        // file.
        const std::string name = "s" + std::to_string(m_files++) + ".wav";
        return FxWriteSound(m_folder, name.c_str(), seconds);
    }

    // A new list of the placements and a model on it showing `frames` + 2.
    void Make(const std::vector<DataTestPlacement>& placements, int32_t frames = 100, int32_t fps = 12)
    {
        data.reset();
        Clear();
        for (const DataTestPlacement& p : placements) {
            const int32_t id = MMX_SoundEngine::GetInstance().AddSound(
                UT_CountedPtr<MMX_SoundSource>(new FxPathSource(File(p.seconds))), fps, nullptr, 0);
            MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(id);
            // ASSERT_* returns from Make on failure, which leaves `list` partly built and `data`
            // null.
            ASSERT_NE(sound, nullptr);
            MMX_SoundDescription d;
            sound->GetFormat(d);
            d.firstFrame = p.first;
            d.endFrame = p.end;
            d.startTime = p.start;
            d.endTime = p.stop;
            d.repeatCount = p.loops;
            // Every placement is set to loop, and `loops` only sets the repeat count.
            d.loop = 1;
            ASSERT_EQ(sound->SetFormat(d), 0);
            list.emplace_back(id, fps);
        }
        // The model keeps the list's address, so `list` must not move or be cleared while `data`
        // lives.
        data = std::make_unique<SE_SoundLevelDlgData>(&list, frames, fps, 0xff0000ffu);
        // Codes posted while the model was being built are dropped, so tests see only what their
        // own calls caused.
        codes.clear();
    }

    // Absolute fades of element i.
    std::pair<double, double> Fades(uint32_t i)
    {
        double in = -1, out = -1;
        list.at(i).GetSound()->GetFades(in, out);
        return {in, out};
    }
    void SetFades(uint32_t i, double in, double out) { list.at(i).GetSound()->SetFades(in, out); }

    // Only valid after Make; `data` is null before it.
    std::pair<int32_t, int32_t> Frames(uint32_t i) { return {data->getStartFrame(i), data->getStopFrame(i)}; }

    SE_SoundElementList list;
    std::unique_ptr<SE_SoundLevelDlgData> data;
    std::vector<int32_t> codes;

private:
    FxSoundProbe m_probe;
    UT_String m_folder;
    int m_files = 0;
    NSNotificationCenterRef::ObserverId m_observer = 0;
};
