/*
 * Checks the settings manager's defaults and which changes reach its observers. Option toggles and
 * plain setters tell nobody. ChangeFrame returns whether the value actually changed, notifies only
 * then, and skips the observer passed as sender. An explicit NotifyObservers reaches every
 * observer still registered.
 */
#include "Settings/SPO_SettingsMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SettingsMgrRecorder : public SPO_SettingsObserverInterface {
public:
    // Keeps each kind in the order it was received.
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override { kinds.push_back(data.kind); }
    std::vector<int32_t> kinds;
};

} // namespace

TEST(SettingsMgr, ANewProjectStartsWithTheDefaults)
{
    SPO_SettingsMgr settings;
    EXPECT_EQ(settings.GetCurrentFrame(), 0);
    EXPECT_EQ(settings.GetStartFrame(), 0);
    EXPECT_EQ(settings.GetEndFrame(), 0);
    EXPECT_EQ(settings.GetShowFrames(), 1);
    EXPECT_EQ(settings.GetShowPegs(), 0);
    EXPECT_EQ(settings.GetShowPegGhosts(), 0);
    EXPECT_EQ(settings.GetShowElementArms(), 0);
    EXPECT_EQ(settings.GetShowPivotPath(), 0);
}

TEST(SettingsMgr, OnlyRealFrameChangesAreSentAndTheSenderIsSkipped)
{
    SPO_SettingsMgr settings;
    SettingsMgrRecorder views, timeline;
    settings.AddObserver(&views);
    settings.AddObserver(&timeline);

    // Options and plain setters tell nobody.
    settings.SetShowPegs(settings.GetShowPegs() ^ 1);
    settings.SetShowPegs(settings.GetShowPegs() ^ 1);
    EXPECT_EQ(settings.GetShowPegs(), 0);
    settings.SetCurrentFrame(4);
    EXPECT_TRUE(views.kinds.empty());

    // The start frame is already 0, so the call returns false and sends nothing.
    EXPECT_FALSE(settings.ChangeFrame(SPO_SettingsUpdateData::kStartFrame, 0, &timeline));
    EXPECT_TRUE(views.kinds.empty()) << "an unchanged start frame sends nothing";
    // Timeline is the sender, so only views gets the start and end changes (7 and 8). The
    // current-frame change, with no sender, reaches both observers as 6.
    EXPECT_TRUE(settings.ChangeFrame(SPO_SettingsUpdateData::kStartFrame, 2, &timeline));
    EXPECT_TRUE(settings.ChangeFrame(SPO_SettingsUpdateData::kEndFrame, 9, &timeline));
    EXPECT_TRUE(settings.ChangeFrame(SPO_SettingsUpdateData::kCurrentFrame, 5, nullptr));
    EXPECT_EQ(views.kinds, (std::vector<int32_t>{7, 8, 6}));
    EXPECT_EQ(timeline.kinds, (std::vector<int32_t>{6}));
    EXPECT_EQ(settings.GetStartFrame(), 2);
    EXPECT_EQ(settings.GetEndFrame(), 9);
    EXPECT_EQ(settings.GetCurrentFrame(), 5);

    // After removal, only timeline hears the explicit notification: views stays at three kinds,
    // and timeline reaches two.
    settings.RemoveObserver(&views);
    settings.NotifyObservers(SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCurrentFrame});
    EXPECT_EQ(views.kinds.size(), 3u);
    EXPECT_EQ(timeline.kinds.size(), 2u);
}
