// The sound engine under a storm of calls while the audio device's thread
// mixes: nothing the device reads may be freed or changed under it. Built
// into the sanitizer programs too, where a race or a use after free is a
// report rather than luck.

#include "support/WaveTestSupport.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

// Mixes from a thread of its own, as a sound card's driver does, as fast as
// it can with a pause now and then.
class StressDevice : public MMX_AudioDevice {
public:
    // Installing itself as the mixer's device here and putting the previous device back in the
    // destructor ties the swap to this object's scope, so the previous device returns even when a
    // failed ASSERT leaves the test early.
    StressDevice() : m_previous(MMX_Mixer::GetInstance().SetDevice(this)) {}
    ~StressDevice() override { MMX_Mixer::GetInstance().SetDevice(m_previous); }

    bool Start(MMX_Mixer& mixer) override
    {
        m_running = true;
        // The thread captures the mixer by reference, so the mixer must outlive it; each pass
        // mixes 512 stereo frames into a buffer of 2 * 512 samples and counts them, and the yield
        // keeps the test thread from being starved.
        m_thread = std::thread([this, &mixer] {
            std::vector<int16_t> block(2 * 512);
            while (m_running.load()) {
                mixer.Mix(block.data(), 512);
                m_mixed.fetch_add(512);
                std::this_thread::yield();
            }
        });
        return true;
    }
    void Stop() override
    {
        // Clearing the flag ends the loop after its current Mix call, and the join waits for that,
        // so no Mix runs once Stop returns; joinable covers a Stop with no running thread.
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    int64_t GetLatencyFrames() const override { return 512; }
    int64_t Mixed() const { return m_mixed.load(); }

private:
    MMX_AudioDevice* m_previous;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<int64_t> m_mixed{0};
};

// Eight sounds, alternately stereo at the mixer's rate and mono at 11025 Hz, take 2000 random
// calls while the device thread mixes them.
TEST(SoundEngineStressHostileTests, RandomCallsWhileTheDeviceMixes)
{
    StressDevice device;
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const UT_String stereo = FxWriteWave(FxCountingFrames(MMX_Mixer::kRate / 5), MMX_Mixer::kRate, 2);
    const UT_String mono = FxWriteWave(FxLoudThenQuiet(1000, 2205), 11025, 1);
    // A fixed seed gives the same sequence of calls each run; only the device thread's timing
    // varies.
    std::mt19937 random(2026);
    auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto add = [&](std::size_t i) {
        const UT_String& path = i % 2 ? mono : stereo;
        return engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    };
    std::vector<int32_t> ids;
    for (std::size_t i = 0; i < 8; ++i)
        ids.push_back(add(i));
    for (int32_t id : ids)
        ASSERT_GT(id, 0);

    for (int step = 0; step < 2000; ++step) {
        const std::size_t which = random() % ids.size();
        MMX_SoundBuffer* sound = engine.FindSound(ids[which]);
        ASSERT_NE(sound, nullptr);
        switch (random() % 8) {
        case 0:
            // The ranges run below zero and past the sound's length, so out-of-range starts and
            // lengths are part of the storm.
            sound->Play(uniform(-0.5, 2), random() % 2 ? 0 : uniform(-0.1, 1));
            break;
        case 1:
            sound->Stop();
            break;
        case 2:
            // Removing then adding again keeps the slot filled with a live id, so FindSound on
            // later steps must still find a sound.
            engine.RemoveSound(ids[which]);
            ids[which] = add(which);
            ASSERT_GT(ids[which], 0);
            break;
        case 3:
            sound->SetPreloaded(random() % 2);
            break;
        case 4:
            sound->Refresh();
            break;
        case 5:
            // Negative fades and fades longer than the sound are both drawn.
            sound->SetFades(uniform(-0.1, 0.5), uniform(-0.1, 1.5));
            break;
        case 6: {
            MMX_SoundDescription description;
            sound->GetFormat(description);
            description.startTime = uniform(-0.1, 0.4);
            description.endTime = uniform(0, 0.6);
            description.repeatCount = random() % 4;
            description.firstFrame = random() % 30;
            description.endFrame = random() % 60;
            // Stored fade points come from documents: any count, anywhere.
            if (random() % 4 == 0) {
                // Random bytes replace every stored point when this branch is taken, one time in
                // four.
                description.extra = static_cast<uint8_t>(random());
                for (MMX_SoundDescription::Entry& point : description.entries)
                    point = {static_cast<uint32_t>(random()), static_cast<uint16_t>(random() % 3),
                             static_cast<uint16_t>(random())};
            }
            sound->SetFormat(description);
            break;
        }
        default:
            sound->SetVolume(static_cast<uint8_t>(random()));
            sound->GetPlayTime();
            sound->PlayAtFrame(static_cast<int32_t>(random() % 60), 24, 0);
            break;
        }
        // Every 100 steps a 1 ms pause gives the device thread time to mix between bursts of
        // calls.
        if (step % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without at least one mix the storm never met the device thread, and the test would prove
    // nothing.
    EXPECT_GT(device.Mixed(), 0) << "the device never mixed";
    for (int32_t id : ids)
        engine.RemoveSound(id);
    UT_DeleteFile(stereo);
    UT_DeleteFile(mono);
}

} // namespace
