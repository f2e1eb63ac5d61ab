// The onion skin and the automatic light table: which drawings each draws,
// in which order and through which wash, and their commands as the
// responder chain sends and validates them.
#include "String/UT_String.h"
#include "support/DrawingViewTestScene.h"

#include "Controls/AutoLightTableResponder.h"
#include "Controls/CAutoLightTableControl.h"
#include "Controls/COnionSkinControl.h"
#include "Controls/OnionSkinResponder.h"

#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Content that writes its name and the wash it is drawn through.
class DrawingAidsTestsContent : public GR_VectorDrawingObj {
public:
    DrawingAidsTestsContent(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void Draw(CGraphicOps& ops) override
    {
        const auto* wash = dynamic_cast<const GR_GraphicOpsWashColorTransform*>(ops.GetColorTransform());
        char amount[16] = "";
        if (wash)
            std::snprintf(amount, sizeof amount, "@%.3f", double(wash->GetAmount()));
        log->push_back(name + amount);
    }
    std::string name;
    std::vector<std::string>* log;
};

// A fixture with a fresh scene, log, graphics target and pair of controls for each test; control
// state persists between calls within one test, so the order of commands in a test matters.
class DrawingAidsTests : public ::testing::Test {
public:
    // A level from a picture of its cells: a name a drawing, "." an empty
    // cell, a name ending in "!" a drawing with no content.
    AS_VectorGraphicLevelObj* Level(const char* levelName, const char* picture)
    {
        AS_VectorGraphicLevelObj* level = scene.AddLevel(levelName);
        std::istringstream in(picture);
        std::string token;
        for (int32_t frame = 0; in >> token; ++frame) {
            if (token == ".") {
                level->InsertCells(frame, false, 1, false);
                continue;
            }
            const bool empty = token.back() == '!';
            if (empty)
                token.pop_back();
            level->SetCellDrawing(token.c_str(), frame);
            AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frame);
            if (!empty && !cell->IsLoaded())
                cell->SetDrawing(new DrawingAidsTestsContent(token, &log));
        }
        return level;
    }

    std::string Drawn(void (*draw)(DrawingAidsTests&))
    {
        log.clear();
        draw(*this);
        std::string all;
        for (const std::string& s : log)
            all += (all.empty() ? "" : " ") + s;
        return all;
    }

    DrawingViewTestScene scene;
    std::vector<std::string> log;
    CGraphicOps ops;
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
};

// picture and frame place the current cell; previous and next are how many cycle commands are sent
// in each direction; drawn is the expected joined log.
struct DrawingAidsTestsOnionCase {
    const char* picture;
    int32_t frame, previous, next;
    const char* drawn;
};

class DrawingAidsTestsOnionSkin : public DrawingAidsTests, public ::testing::WithParamInterface<DrawingAidsTestsOnionCase> {};

// Names a failing parameter by its picture and frame in gtest output, instead of printing raw
// bytes.
void PrintTo(const DrawingAidsTestsOnionCase& c, std::ostream* os) { *os << c.picture << " @" << c.frame; }

} // namespace

TEST_P(DrawingAidsTestsOnionSkin, FarthestFirstEarlierBeforeLaterEachAtItsDistance)
{
    const DrawingAidsTestsOnionCase& c = GetParam();
    Level("Walk", c.picture);
    // The arguments are frame, then level index; this suite's only level is at index 0.
    scene.SetCurrentCell(c.frame, 0);
    // Each cycle command raises its count by one from zero, so c.previous cycles set the count to
    // c.previous; the cases stay within three.
    for (int32_t i = 0; i < c.previous; ++i)
        onion.OnPreviousDrawingCycle();
    for (int32_t i = 0; i < c.next; ++i)
        onion.OnNextDrawingCycle();
    EXPECT_EQ(Drawn([](DrawingAidsTests& t) { t.onion.Draw(t.ops); }), c.drawn);
}

// The wash depends on distance in drawings: one away is 0.725, two 0.850, three 0.975. Earlier
// drawings come first, farthest first, then later ones, again farthest first. At d in "a b c d e f
// g" with three each way, that gives a b c, then g f e.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingAidsTestsOnionSkin,
    ::testing::Values(
        // A drawing held over frames counts once.
        DrawingAidsTestsOnionCase{"a a a a b b b b", 1, 0, 1, "b@0.725"},
        DrawingAidsTestsOnionCase{"a b c d e f g", 3, 3, 3, "a@0.975 b@0.850 c@0.725 g@0.975 f@0.850 e@0.725"},
        // At the start no earlier drawing; near the end fewer later ones,
        // each washed by its actual distance.
        DrawingAidsTestsOnionCase{"a b c d", 0, 3, 2, "c@0.850 b@0.725"},
        DrawingAidsTestsOnionCase{"a b c d", 2, 3, 3, "a@0.850 b@0.725 d@0.725"},
        // A drawing with no content leaves a gap but counts; empty cells
        // are passed over.
        DrawingAidsTestsOnionCase{"a b! c", 2, 2, 0, "a@0.850"}, DrawingAidsTestsOnionCase{"a . . b", 3, 1, 0, "a@0.725"},
        DrawingAidsTestsOnionCase{"a b c", 1, 0, 0, ""}));

TEST_F(DrawingAidsTests, AHiddenOnionSkinDrawsNothingWhateverItsCounts)
{
    Level("Walk", "a b c");
    scene.SetCurrentCell(1, 0);
    onion.OnPreviousDrawingOne();
    onion.OnNextDrawingOne();
    // The One commands have set both counts to 1 already, so only the hidden flag stops the
    // drawing.
    onion.SetHidden(1);
    EXPECT_EQ(Drawn([](DrawingAidsTests& t) { t.onion.Draw(t.ops); }), "");
    onion.SetHidden(0);
    EXPECT_EQ(Drawn([](DrawingAidsTests& t) { t.onion.Draw(t.ops); }), "a@0.725 c@0.725");
    // Draw must restore the transform it replaced; a fresh CGraphicOps supplies the default
    // transform to compare against.
    EXPECT_EQ(ops.GetColorTransform(), CGraphicOps().GetColorTransform()) << "the view's transform is put back";
}

// Levels A, B, C, D are indexes 0 to 3, and the current cell is frame 1 of B. Every other level
// gets the same 0.600 wash whatever its distance, and they are drawn in level order.
TEST_F(DrawingAidsTests, TheLightTableDrawsTheOtherLevelsInOrderWashedOrInTheirOwnColours)
{
    Level("A", "a1 a2");
    Level("B", "b1 b2");
    Level("C", ". c2");
    Level("D", "d1 d2");
    scene.SetCurrentCell(1, 1);
    auto draw = [](DrawingAidsTests& t) { t.autoLight.Draw(t.ops); };
    EXPECT_EQ(Drawn(draw), "") << "off";
    autoLight.OnAutoLightTable();
    EXPECT_EQ(Drawn(draw), "a2@0.600 c2@0.600 d2@0.600") << "the current level is left to the view";
    autoLight.SetShowAll(1);
    EXPECT_EQ(Drawn(draw), "a2 c2 d2");
    // The command toggles, so this turns the light table off while show-all still draws.
    autoLight.OnAutoLightTable();
    EXPECT_EQ(Drawn(draw), "a2 c2 d2") << "show-all whether on or off";
    autoLight.SetShowAll(0);
    EXPECT_EQ(Drawn(draw), "");
    EXPECT_EQ(ops.GetColorTransform(), CGraphicOps().GetColorTransform());
    // An empty cell draws nothing.
    scene.SetCurrentCell(0, 0);
    // The light table was left off above, so this turns it on again. At frame 0 of A, C's empty
    // cell contributes nothing, leaving B and D.
    autoLight.OnAutoLightTable();
    EXPECT_EQ(Drawn(draw), "b1@0.600 d1@0.600");
}

TEST_F(DrawingAidsTests, ASceneOfOneLevelGivesTheLightTableNothingToShow)
{
    Level("A", "a1 a2");
    scene.SetCurrentCell(1, 0);
    autoLight.OnAutoLightTable();
    // The current level is never drawn by the light table, so with one level nothing remains.
    EXPECT_EQ(Drawn([](DrawingAidsTests& t) { t.autoLight.Draw(t.ops); }), "");
}

namespace {

// A menu item that records what validation writes to it. The initial -1 state and "untouched"
// title reveal whether the responder set them; the tag is fixed at 0, and setTag refuses.
class DrawingAidsTestsItem : public NSValidatedUserInterfaceItem {
public:
    explicit DrawingAidsTestsItem(std::string action) : m_action(std::move(action)) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return true; }
    bool setTag(int) override { return false; }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }
    int m_state = -1;
    std::string m_title = "untouched";

private:
    std::string m_action;
};

struct DrawingAidsTestsAnswer {
    bool enabled;
    int state;
    std::string title;
};

DrawingAidsTestsAnswer DrawingAidsTestsValidate(NSResponder* responder, const std::string& action)
{
    // A fresh item for each call, so an answer holds only what this one validation wrote.
    DrawingAidsTestsItem item(action);
    const bool enabled = responder->validateUserInterfaceItem(&item);
    return {enabled, item.m_state, item.m_title};
}

void DrawingAidsTestsSend(NSResponder* responder, const std::string& action)
{
    DrawingAidsTestsItem sender(action);
    // A failed assertion here returns only from this helper; the calling test goes on with later
    // steps.
    ASSERT_TRUE(responder->performAction(action, &sender)) << action;
}

struct DrawingAidsTestsCommandCase {
    std::vector<const char*> actions;
    int32_t previous, next;
};

} // namespace

// Toggle with no count ever chosen gives 1. Otherwise toggle alternates between 0 and the last
// count chosen by a radio command, and None keeps that count for the next toggle. Cycling round to
// 0 leaves 0 to return to, so the toggle stays at 0.
TEST(OnionSkinCommands, TogglesRememberTheCountAndCyclesRememberTheNewOne)
{
    const DrawingAidsTestsCommandCase cases[] = {
        {{}, 0, 0},
        {{"onNextDrawingToggle:"}, 0, 1},
        {{"onNextDrawingTwo:", "onNextDrawingToggle:"}, 0, 0},
        {{"onNextDrawingTwo:", "onNextDrawingToggle:", "onNextDrawingToggle:"}, 0, 2},
        {{"onNextDrawingCycle:", "onNextDrawingCycle:", "onNextDrawingCycle:"}, 0, 3},
        // Cycled round to 0, the toggle stays at 0 until a count is chosen.
        {{"onNextDrawingThree:", "onNextDrawingCycle:", "onNextDrawingToggle:"}, 0, 0},
        {{"onNextDrawingThree:", "onNextDrawingNone:", "onNextDrawingToggle:"}, 0, 3},
        {{"onPreviousDrawingToggle:"}, 1, 0},
        {{"onPreviousDrawingThree:", "onPreviousDrawingToggle:", "onPreviousDrawingToggle:"}, 3, 0},
        {{"onPreviousDrawingCycle:", "onPreviousDrawingCycle:", "onPreviousDrawingOne:"}, 1, 0},
        {{"onPreviousDrawingTwo:", "onPreviousDrawingNone:", "onPreviousDrawingToggle:"}, 2, 0},
    };
    for (const DrawingAidsTestsCommandCase& c : cases) {
        // A new control for each case, so both counts start at 0 and no case depends on the one
        // before.
        COnionSkinControl control;
        NSResponder* responder = control.GetResponder();
        std::string sent;
        for (const char* action : c.actions) {
            DrawingAidsTestsSend(responder, action);
            // Collects the commands sent, to show with a failing expectation.
            sent += std::string(action) + " ";
        }
        EXPECT_EQ(control.GetPreviousCount(), c.previous) << sent;
        EXPECT_EQ(control.GetNextCount(), c.next) << sent;
    }
}

// Only next has been set to Two, so the next radio marks show Two while previous still shows None.
// Toggles and cycles are enabled but never set a state, so their state stays -1. The onion-skin
// command already reports 1 before it is ever sent.
TEST(OnionSkinCommands, RadioMarksFollowTheCountsAndTogglesAreEnabledWithoutAMark)
{
    COnionSkinControl control;
    NSResponder* responder = control.GetResponder();
    DrawingAidsTestsSend(responder, "onNextDrawingTwo:");
    struct Row {
        const char* action;
        int state;
    };
    for (const Row& r : {Row{"onNextDrawingNone:", 0}, Row{"onNextDrawingTwo:", 1}, Row{"onNextDrawingThree:", 0},
                         Row{"onPreviousDrawingNone:", 1}, Row{"onPreviousDrawingOne:", 0},
                         Row{"onNextDrawingToggle:", -1}, Row{"onPreviousDrawingCycle:", -1},
                         Row{"onOnionSkin:", 1}}) {
        const DrawingAidsTestsAnswer a = DrawingAidsTestsValidate(responder, r.action);
        EXPECT_TRUE(a.enabled) << r.action;
        EXPECT_EQ(a.state, r.state) << r.action;
    }
    EXPECT_FALSE(DrawingAidsTestsValidate(responder, "onGridOnOff:").enabled) << "not its own action";
    // The onion-skin command leaves its flag at 1 however often it comes.
    DrawingAidsTestsSend(responder, "onOnionSkin:");
    DrawingAidsTestsSend(responder, "onOnionSkin:");
    EXPECT_EQ(control.IsOn(), 1);
    // The control's responder is an OnionSkinResponder that points back at the control that made
    // it.
    EXPECT_EQ(dynamic_cast<OnionSkinResponder*>(responder)->GetControl(), &control);
}

TEST(AutoLightTableCommands, TheCommandFlipsTheLightTableAndItsTitleAndMark)
{
    CAutoLightTableControl control;
    NSResponder* responder = control.GetResponder();
    // Off at construction, the command reports state 0 and the title offering to turn the table
    // on; after each send, state and title follow IsOn.
    DrawingAidsTestsAnswer a = DrawingAidsTestsValidate(responder, "onAutoLightTable:");
    EXPECT_TRUE(a.enabled);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.title, UT_String::Localized("TurnAutolightTableOn").str());
    DrawingAidsTestsSend(responder, "onAutoLightTable:");
    EXPECT_EQ(control.IsOn(), 1);
    a = DrawingAidsTestsValidate(responder, "onAutoLightTable:");
    EXPECT_EQ(a.state, 1);
    EXPECT_EQ(a.title, UT_String::Localized("TurnAutolightTableOff").str());
    DrawingAidsTestsSend(responder, "onAutoLightTable:");
    EXPECT_EQ(control.IsOn(), 0);
    // The onion-skin action is not this responder's own, so validation refuses it.
    EXPECT_FALSE(DrawingAidsTestsValidate(responder, "onOnionSkin:").enabled);
}
