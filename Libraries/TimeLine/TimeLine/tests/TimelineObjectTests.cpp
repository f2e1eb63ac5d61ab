// The document timeline: frames and the playback range kept in step with
// the scene-planning settings, change records by mask and kind, the frame
// dialogs, and leaving every list when deleted.

#include "support/TimelineDocumentFixture.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Document/TL_PelmoTimeline.h"
#include "Model/TL_Layer.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Timeline/TL_TimelineEntryPoints.h"
#include "MMX_SoundEngine.h"
#include "WaveTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

// Scene-planning settings whose observer list a test can count.
class CountedSettings : public SPO_SettingsMgr {
public:
    // Checks TL_PelmoTimeline against the document that TimelineDocumentFixture supplies. It
    // covers frames and the playback range passed to and from the scene-planning settings,
    // dope-sheet records handled by reason and kind, waveforms turned off when a sound can't be
    // read, the range fitted to the shown frames, the frame dialogs, leaving observer lists, and
    // the C entry points. The fixture registers a second settings observer and creates the
    // timeline unbound. Bind attaches the document and then clears both logs, so each test sees
    // only what its own calls send, and TearDown unbinds before destroying the timeline.
    size_t CountObserver(const SPO_SettingsObserverInterface* observer) const
    {
        return size_t(std::count(m_observers.begin(), m_observers.end(), observer));
    }
};

// Stores the kind of each settings record it receives, to show what reaches observers other than
// the timeline.
class OtherSettingsObserver : public SPO_SettingsObserverInterface {
public:
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override { kinds.push_back(data.kind); }
    std::vector<int> kinds;
};

class TimelineObjectTest : public TimelineDocumentFixture {
protected:
    void SetUp() override
    {
        TimelineDocumentFixture::SetUp();
        // Registered before the timeline is created, so it already listens when the timeline is
        // first bound.
        settings.AddObserver(&other);
        timeline = std::make_unique<TL_PelmoTimeline>(&window);
    }
    void TearDown() override
    {
        // Unbinding first takes the timeline off the settings' observer list before it is
        // destroyed.
        if (timeline)
            timeline->SetDocument(nullptr, nullptr, nullptr);
        timeline.reset();
        TimelineDocumentFixture::TearDown();
    }
    void Bind()
    {
        // Binding itself can send records and call the window, so clearing both logs here keeps
        // those calls out of each test's expectations.
        timeline->SetDocument(set.get(), &manager(), &settings);
        other.kinds.clear();
        window.journal.clear();
    }
    size_t ProxyCount(const AS_DopeSheetObserverInterface* observer) const
    {
        // Counts entries instead of only testing presence, so a double registration would show as
        // 2.
        const auto& observers = set->GetDopeSheetNotifProxy()->GetObservers();
        return size_t(std::count(observers.begin(), observers.end(), observer));
    }
    bool Journaled(const std::string& line) const
    {
        return std::find(window.journal.begin(), window.journal.end(), line) != window.journal.end();
    }

    CountedSettings settings;
    OtherSettingsObserver other;
    std::unique_ptr<TL_PelmoTimeline> timeline;
};

TEST_F(TimelineObjectTest, FramesGoToTheOtherObserversOnceAndNeverComeBack)
{
    Bind();
    // A free range lets the start and end be set apart from the fitted range. The clear that
    // follows drops anything this switch sent.
    timeline->SetPlaybackRangeFree(true);
    other.kinds.clear();
    timeline->SetStartFrame(5, 0);
    timeline->SetEndFrame(40, 0);
    timeline->SetCurrentFrame(12);
    // Each call sends one record to the other observers, in call order, and the settings then hold
    // the new values.
    EXPECT_EQ(other.kinds, (std::vector<int>{7, 8, 6}));
    EXPECT_EQ(settings.GetStartFrame(), 5);
    EXPECT_EQ(settings.GetEndFrame(), 40);
    EXPECT_EQ(settings.GetCurrentFrame(), 12);
    // The same value again only redraws the tracks.
    other.kinds.clear();
    window.journal.clear();
    timeline->SetStartFrame(5, 0);
    EXPECT_TRUE(other.kinds.empty());
    EXPECT_EQ(window.journal, (std::vector<std::string>{"updateTrackViews"}));
    // Another observer's record reaches the timeline, which sends nothing on.
    ASSERT_TRUE(settings.ChangeFrame(SPO_SettingsUpdateData::kStartFrame, 9, &other));
    ASSERT_TRUE(settings.ChangeFrame(SPO_SettingsUpdateData::kCurrentFrame, 30, &other));
    EXPECT_TRUE(other.kinds.empty());
    EXPECT_EQ(timeline->GetStartFrame(), 9);
    EXPECT_EQ(timeline->GetMainTracksImpl()->GetRangeStart(), 9);
    EXPECT_EQ(timeline->GetExtraTracksImpl()->GetRangeStart(), 9);
    EXPECT_EQ(timeline->GetCurrentFrame(), 30);
    EXPECT_EQ(timeline->GetExtraTracksImpl()->GetCurrentFrame(), 30);
}

TEST_F(TimelineObjectTest, ChangeRecordsActByMaskAndKind)
{
    Bind();
    TL_PelmoLayerList& list = timeline->GetPelmoLayerList();
    // One selected row and solo on, so each case shows whether the record keeps or drops them.
    list.SetRowSelection(TL_Selection(3));
    list.SetSolo(true);
    ASSERT_TRUE(list.IsSolo());
    const struct Case {
        const char* name;
        int32_t reason;
        int32_t kind;
        bool updated, titled, kept;
    } cases[] = {
        {"an element about to go", AS_DopeSheetUpdateData::kLevelWillBeRemoved, AS_DopeSheetUpdateData::kLevels, false,
         false, true},
        {"content", AS_DopeSheetUpdateData::kLevelContentChanged, AS_DopeSheetUpdateData::kLevelContent, true, false,
         true},
        {"a path point", 29, AS_DopeSheetUpdateData::kSceneElements, false, false, true},
        {"another scene", AS_DopeSheetUpdateData::kSceneSwitched, AS_DopeSheetUpdateData::kScene, true, true, false},
    };
    // A content change redraws without a new title. A removal warning, and reason 29 with the
    // scene-elements kind, do neither. Switching scene redraws, retitles with scene 0, and clears
    // both selection and solo. The list keeps 5 rows throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.journal.clear();
        AS_DopeSheetUpdateData record;
        record.reason = c.reason;
        record.kind = c.kind;
        timeline->OnDopeSheetUpdate(record);
        EXPECT_EQ(Journaled("update"), c.updated);
        EXPECT_EQ(Journaled("title 0"), c.titled);
        // Selection and solo go together with the scene.
        EXPECT_EQ(list.GetSelection().GetCount() != 0, c.kept);
        EXPECT_EQ(list.IsSolo(), c.kept);
        EXPECT_EQ(list.GetRowCount(), 5);
    }
}

// Sound waveforms stay on only while the sound engine can read every
// sound: a document change finds a sound whose file went, and the tracks
// stop drawing waveforms.
TEST_F(TimelineObjectTest, DocumentChangesTurnWaveformsOffWhenASoundCannotBeRead)
{
    Bind();
    TL_PelmoLayerList& list = timeline->GetPelmoLayerList();
    const UT_String path = FxWriteWave(std::vector<int16_t>(800, 0), 8000, 1);
    const std::filesystem::path folder = std::filesystem::path(path.str()).parent_path();
    // The engine's probe is taken out while the sound is added and then put back, and the returned
    // id must name a sound.
    MMX_SoundProbe* probe = MMX_SoundEngine::GetInstance().SetProbe(nullptr);
    const int32_t id =
        MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    MMX_SoundEngine::GetInstance().SetProbe(probe);
    ASSERT_NE(MMX_SoundEngine::GetInstance().FindSound(id), nullptr);
    list.ToggleWaveform();
    ASSERT_EQ(list.GetWaveformFlag(), 1);

    const struct Step {
        const char* what;
        bool removeFile;
        int32_t flag;
    } steps[] = {
        {"every sound readable", false, 1},
        {"the sound's file gone", true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Removing the wave file's folder leaves the sound unreadable, and the next content-change
        // record drops the waveform flag to 0.
        if (step.removeFile)
            std::filesystem::remove_all(folder);
        AS_DopeSheetUpdateData record;
        record.reason = AS_DopeSheetUpdateData::kLevelContentChanged;
        record.kind = AS_DopeSheetUpdateData::kLevelContent;
        timeline->OnDopeSheetUpdate(record);
        EXPECT_EQ(list.GetWaveformFlag(), step.flag);
    }
    // The engine outlives the test, so the sound is taken back out.
    MMX_SoundEngine::GetInstance().RemoveSound(id);
}

TEST_F(TimelineObjectTest, TheFittedRangeFollowsTheShownFrames)
{
    Bind();
    // Ink's frames 0 to 4 lead; pegs, sounds and the camera follow.
    EXPECT_EQ(timeline->GetStartFrame(), 0);
    EXPECT_EQ(timeline->GetEndFrame(), 4);
    EXPECT_EQ(settings.GetEndFrame(), 4);
    EXPECT_TRUE(timeline->GetMainTracksImpl()->GetRangeFollowsScene());
    // Freeing the range reaches the extra pane as well. An end set while free is dropped when the
    // range is tied again, which returns it to 4.
    timeline->SetPlaybackRangeFree(true);
    EXPECT_FALSE(timeline->GetExtraTracksImpl()->GetRangeFollowsScene());
    timeline->SetEndFrame(50, 0);
    timeline->SetPlaybackRangeFree(false);
    EXPECT_EQ(timeline->GetEndFrame(), 4);

    // A scene without elements: 0 to 0.
    timeline->SetDocument(nullptr, nullptr, nullptr);
    // A set with one scene and no elements is made current in both the selection manager and the
    // timeline. The fixture's set is put back at the end.
    CAnimationSetObj empty;
    auto owned = NewScene(empty.NewSceneId(), "Empty");
    CDopeSheetObj* bare = owned.get();
    empty.AddScene(owned.release(), -1);
    empty.SetCurrentScene(bare);
    manager().SetScene(&empty);
    timeline->SetDocument(&empty, &manager(), &settings);
    EXPECT_EQ(timeline->GetStartFrame(), 0);
    EXPECT_EQ(timeline->GetEndFrame(), 0);
    timeline->SetDocument(nullptr, nullptr, nullptr);
    manager().SetScene(set.get());
}

TEST_F(TimelineObjectTest, FrameDialogsOfferTheirRangesAndKeepFramesBelowTheMaximum)
{
    Bind();
    timeline->SetPlaybackRangeFree(true);
    timeline->SetStartFrame(3, 0);
    timeline->SetEndFrame(10, 0);
    timeline->SetCurrentFrame(6);
    // Dialogs show frames one above their stored value, so start 3, end 10 and current 6 are
    // offered as 4, 11 and 7. Allowed ranges: end from start+1 to 16000, start from 1 to end+1,
    // current from 1 to 16000. An answer of 16000 stores 15999, and a start of 1 stores 0. The
    // last start dialog offers up to 16000 because the end is then 15999.
    const struct Case {
        const char* name;
        void (TL_PelmoTimeline::*ask)(TimelineControllerRef);
        std::vector<int> answers;
        const char* offered;
        int start, end, current;
    } cases[] = {
        {"end, cancelled", &TL_PelmoTimeline::AskEndFrame, {}, "ask 11 4..16000", 3, 10, 6},
        {"start, cancelled", &TL_PelmoTimeline::AskStartFrame, {}, "ask 4 1..11", 3, 10, 6},
        {"current, cancelled", &TL_PelmoTimeline::AskCurrentFrame, {}, "ask 7 1..16000", 3, 10, 6},
        {"end 16000", &TL_PelmoTimeline::AskEndFrame, {16000}, "ask 11 4..16000", 3, 15999, 6},
        {"current 16000", &TL_PelmoTimeline::AskCurrentFrame, {16000}, "ask 7 1..16000", 3, 15999, 15999},
        {"start 1", &TL_PelmoTimeline::AskStartFrame, {1}, "ask 4 1..16000", 0, 15999, 15999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.journal.clear();
        // An empty answer list makes the window cancel, so nothing changes.
        window.answers = c.answers;
        (timeline.get()->*c.ask)(&window);
        ASSERT_FALSE(window.journal.empty());
        EXPECT_EQ(window.journal.front(), c.offered);
        EXPECT_EQ(timeline->GetStartFrame(), c.start);
        EXPECT_EQ(timeline->GetEndFrame(), c.end);
        EXPECT_EQ(timeline->GetCurrentFrame(), c.current);
        // The settings' end frame moves with the timeline's in every case.
        EXPECT_EQ(settings.GetEndFrame(), c.end);
    }
}

TEST_F(TimelineObjectTest, ADeletedTimelineLeavesEveryList)
{
    // Created by hand so it can be deleted while still bound.
    auto* bound = new TL_PelmoTimeline(&window);
    bound->SetDocument(set.get(), &manager(), &settings);
    EXPECT_EQ(ProxyCount(bound), 1u);
    EXPECT_EQ(settings.CountObserver(bound), 1u);
    // Deleted while bound: nothing keeps pointing at it.
    delete bound;
    EXPECT_EQ(ProxyCount(bound), 0u);
    EXPECT_EQ(settings.CountObserver(bound), 0u);
    // These scene, frame and selection broadcasts would reach the deleted timeline if any list
    // still held it.
    set->GetDopeSheetNotifProxy()->NotifySceneChanged(nullptr, 5, scene);
    settings.ChangeFrame(SPO_SettingsUpdateData::kCurrentFrame, 3, nullptr);
    manager().NotifyObservers(SP_SelectionMgrObserverData{0, SP_SelectionManager::kDrawing});

    // Binding another document leaves the first one's broadcaster.
    Bind();
    CAnimationSetObj second;
    auto owned = NewScene(second.NewSceneId(), "Other");
    CDopeSheetObj* other = owned.get();
    second.AddScene(owned.release(), -1);
    second.SetCurrentScene(other);
    // Binding a second set leaves the first set's broadcaster, while the same settings keep
    // exactly one entry; unbinding removes that entry too.
    timeline->SetDocument(&second, &manager(), &settings);
    EXPECT_EQ(ProxyCount(timeline.get()), 0u);
    EXPECT_EQ(settings.CountObserver(timeline.get()), 1u);
    timeline->SetDocument(nullptr, nullptr, nullptr);
    EXPECT_EQ(settings.CountObserver(timeline.get()), 0u);
}

TEST_F(TimelineObjectTest, EntryPointsTakeFramesFromEitherPane)
{
    // The C entry points wrap a timeline: it is created, bound to the set and settings, and
    // destroyed only after unbinding.
    TL_Timeline* made = TL_Timeline_create(&window);
    TL_Timeline_setDocument(made, set.get(), &settings);
    TL_Timeline_setPlaybackRangeFree(made, 1);
    EXPECT_EQ(TL_Timeline_isPlaybackRangeFree(made), 1);
    TL_TracksViewImpl* extra = TL_Timeline_extraTracksViewImpl(made);
    // A press in the extra pane's ruler, then the window copies it over.
    TL_TracksViewImpl_rulerMouseDown(extra, 75, 5, 0, 0, 0);
    TL_Timeline_takeCurrentFrame(made, 1);
    EXPECT_EQ(TL_Timeline_currentFrame(made), 7);
    EXPECT_EQ(settings.GetCurrentFrame(), 7);
    EXPECT_EQ(TL_Timeline_tracksViewImpl(made)->GetCurrentFrame(), 7);
    // Returns 1 for a level name the scene has and 0 otherwise.
    EXPECT_EQ(TL_Timeline_checkLevelName(made, "Ink"), 1);
    EXPECT_EQ(TL_Timeline_checkLevelName(made, "Nobody"), 0);
    EXPECT_EQ(TL_Timeline_layerList(made)->GetRowCount(), 5);
    TL_Timeline_setDocument(made, nullptr, nullptr);
    TL_Timeline_destroy(made);
    // Null objects are ignored.
    TL_Timeline_takeCurrentFrame(nullptr, 0);
    // A null timeline answers 0.
    EXPECT_EQ(TL_Timeline_checkLevelName(nullptr, "Ink"), 0);
    TL_Timeline_destroy(nullptr);
}

} // namespace
