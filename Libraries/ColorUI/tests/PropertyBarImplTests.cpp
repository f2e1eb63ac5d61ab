// The property bar's engine object between the real scene-planning
// selection, a project's change records and its settings, with a bridge
// that records what reaches the window side.

#include "support/ScenePlanningTestSupport.h"

#include "Drawings/AS_BitmapLevelObj.h"
#include "PropertyBar/PropertyBarBridge.h"
#include "PropertyBar/PropertyBarImpl.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the window side received, per controller.
struct PBIController {
    std::vector<std::string> calls;
};

} // namespace

void PropertyBarController_update(void* controller)
{
    if (controller)
        static_cast<PBIController*>(controller)->calls.push_back("update");
}

void PropertyBarController_refreshCurrentFrame(void* controller)
{
    if (controller)
        static_cast<PBIController*>(controller)->calls.push_back("frame");
}

namespace {

class PropertyBarImplTest : public ScenePlanningFixture {
public:
    void SetUp() override
    {
        ScenePlanningFixture::SetUp();
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        // The bar stays registered with the selection for good: one per
        // program, as the window side makes it.
        static PropertyBarImpl* shared = PropertyBarImpl_create(&controller);
        bar = shared;
        controller.calls.clear();
    }
    void TearDown() override
    {
        PropertyBarImpl_detachDocument(bar, &settings, &set);
        SP_SelectionMgrObservable::Instance().ClearSelection();
        ScenePlanningFixture::TearDown();
    }
    size_t Count(const char* call) const { return std::count(controller.calls.begin(), controller.calls.end(), call); }
    static PBIController controller;
    PropertyBarImpl* bar = nullptr;
    SPO_SettingsMgr settings;
};

PBIController PropertyBarImplTest::controller;

// Only a scene-planning change of the selection updates; the timeline's own
// codes on the same list do not.
TEST_F(PropertyBarImplTest, SelectionCodeZeroAloneUpdates)
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    for (int32_t code : {0, 1, 2, 0})
        selection.NotifyObservers(SP_SelectionMgrObserverData{code, 1});
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"update", "update"}));
}

// Attached, every change record updates and only a current-frame change
// reaches the frame refresh; detached, nothing arrives, and detaching again
// or from lists that never held the bar removes nothing else.
TEST_F(PropertyBarImplTest, AttachedDocumentReachesTheBarUntilDetached)
{
    AS_DopeSheetUpdateData record;
    SPO_SettingsUpdateData frameRecord;
    frameRecord.kind = SPO_SettingsUpdateData::kCurrentFrame;
    SPO_SettingsUpdateData startRecord;
    startRecord.kind = SPO_SettingsUpdateData::kStartFrame;

    set.GetDopeSheetNotifProxy()->Notify(record, nullptr);
    settings.NotifyObservers(frameRecord);
    EXPECT_TRUE(controller.calls.empty());

    PropertyBarImpl_attachDocument(bar, &settings, &set);
    set.GetDopeSheetNotifProxy()->Notify(record, nullptr);
    settings.NotifyObservers(frameRecord);
    settings.NotifyObservers(startRecord);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"update", "frame"}));

    const size_t observers = set.GetDopeSheetNotifProxy()->GetObservers().size();
    PropertyBarImpl_detachDocument(bar, &settings, &set);
    PropertyBarImpl_detachDocument(bar, &settings, &set);
    EXPECT_EQ(set.GetDopeSheetNotifProxy()->GetObservers().size(), observers - 1);
    controller.calls.clear();
    set.GetDopeSheetNotifProxy()->Notify(record, nullptr);
    settings.NotifyObservers(frameRecord);
    EXPECT_TRUE(controller.calls.empty());
}

// The kind the bar chooses its group from, and the image test, as the real
// selection answers them.
TEST_F(PropertyBarImplTest, SelectionKindAndImageFollowTheSelection)
{
    std::unique_ptr<AS_BitmapLevelObj> owned(AS_CreateBitmapLevel(UT_String("Image"), scene->NewLevelId()));
    AS_BitmapLevelObj* image = owned.get();
    scene->AddLevel(owned.release());
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    struct Row {
        const char* name;
        std::function<void()> select;
        int32_t kind;
        bool image;
    } rows[] = {
        {"nothing", [&] { selection.ClearSelection(); }, 0, false},
        {"drawing", [&] { selection.Select(a); }, 1, false},
        {"image", [&] { selection.Select(image); }, 1, true},
        {"peg", [&] { selection.Select(peg); }, 2, false},
        {"camera", [&] { selection.Select(camera); }, 3, false},
        {"path point", [&] { selection.SelectPathPoint(peg, 0); }, 6, false},
        {"peg part", [&] { selection.SelectPegPart(peg, 0); }, 7, false},
    };
    for (const Row& row : rows) {
        row.select();
        EXPECT_EQ(PropertyBarImpl_selectionKind(), row.kind) << row.name;
        EXPECT_EQ(PropertyBarImpl_isImageSelected(), row.image) << row.name;
    }
}

} // namespace
