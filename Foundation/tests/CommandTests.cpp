/*
 * Checks the command classes: a plain command's default cost, UT_ComplexCommand and
 * UT_CommandContext. UT_ComplexCommand runs its children and collects their inverses into a new
 * group. UT_CommandContext switches the application mode and current scene to those stored in it.
 * ScriptedCommand and the fake shell and project record what happens, so each test compares those
 * records with the order expected.
 */
#include "Commands/UT_CommandContext.h"
#include "Commands/UT_ComplexCommand.h"
#include "support/FakeShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives no inverse and keeps every default, so only the base cost shows.
class AnonymousCommand : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
};

TEST(UTCommand, DefaultCostIs500)
{
    EXPECT_EQ(AnonymousCommand().GetMemoryCost(), 500u);
}

TEST(UTComplexCommand, InverseRunsTheChildrensInversesInEditOrder)
{
    std::vector<std::string> log;
    UT_ComplexCommand group;
    group.Add(std::make_unique<ScriptedCommand>(&log, "A", 10));
    // The null child adds nothing to the cost, which stays 10 + 20 + 30 = 60.
    group.Add(nullptr);
    group.Add(std::make_unique<ScriptedCommand>(&log, "B", 20));
    group.Add(std::make_unique<ScriptedCommand>(&log, "C", 30));
    EXPECT_EQ(group.GetMemoryCost(), 60u);

    std::unique_ptr<UT_Command> inverse = group.Execute();
    // Children run last to first.
    EXPECT_THAT(LinesStartingWith(log, "execute"), ElementsAre("execute C", "execute B", "execute A"));
    ASSERT_NE(inverse, nullptr);
    // The inverse group costs what its children cost, here the same 60.
    EXPECT_EQ(inverse->GetMemoryCost(), 60u);

    log.clear();
    std::unique_ptr<UT_Command> redo = inverse->Execute();
    // The inverses were collected as C', B', A' and run last to first.
    EXPECT_THAT(LinesStartingWith(log, "execute"), ElementsAre("execute A'", "execute B'", "execute C'"));

    log.clear();
    // Executing the inverse's own inverse replays the original order: C, B, A.
    redo->Execute();
    EXPECT_THAT(LinesStartingWith(log, "execute"), ElementsAre("execute C", "execute B", "execute A"));
}

TEST(UTComplexCommand, EmptyOrWithoutInversesStillAnswersAnEmptyGroup)
{
    UT_ComplexCommand empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetMemoryCost(), 0u);
    // Even an empty group gives back a group, so the caller gets a group rather than null.
    auto inverse = empty.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_TRUE(static_cast<UT_ComplexCommand&>(*inverse).IsEmpty());

    std::vector<std::string> log;
    UT_ComplexCommand oneWay;
    // The last argument asks for no inverse, so the children run but the returned group stays
    // empty.
    oneWay.Add(std::make_unique<ScriptedCommand>(&log, "A", 500, false));
    oneWay.Add(std::make_unique<ScriptedCommand>(&log, "B", 500, false));
    EXPECT_FALSE(oneWay.IsEmpty());
    inverse = oneWay.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_TRUE(static_cast<UT_ComplexCommand&>(*inverse).IsEmpty());
    EXPECT_THAT(LinesStartingWith(log, "execute"), ElementsAre("execute B", "execute A"));
}

TEST(UTComplexCommand, ContextsActivateInAddOrderAndChildrenDieInAddOrder)
{
    std::vector<std::string> log;
    {
        UT_ComplexCommand group;
        group.Add(std::make_unique<ScriptedCommand>(&log, "A"));
        group.Add(std::make_unique<ScriptedCommand>(&log, "B"));
        group.ActivateContext();
        EXPECT_THAT(log, ElementsAre("context A", "context B"));
        log.clear();
    }
    // Leaving the scope deletes the children in the order they were added.
    EXPECT_THAT(log, ElementsAre("delete A", "delete B"));
}

// Each case gives the application's mode and current scene, the context's flag and scene, and what
// Activate should change.
struct ContextCase {
    const char* name;
    int appMode;
    int32_t currentScene;
    int32_t flag;
    int32_t sceneID;
    std::vector<int> modesActivated;
    std::vector<int32_t> scenesNotified;
};

TEST(UTCommandContext, ActivateSwitchesOnlyWhatDiffers)
{
    // A flag of 0 asks for drawing mode, and any other flag, 1 or 7 here, asks for scene planning.
    // A mode is activated only when it differs from the application's, and a scene only when it
    // differs from the project's current one.
    const ContextCase cases[] = {
        {"in place already", kUT_DrawingMode, 4, 0, 4, {}, {}},
        {"drawing edit seen from scene planning", kUT_ScenePlanningMode, 4, 0, 4, {kUT_DrawingMode}, {}},
        {"scene-planning edit seen from the off mode", kUT_OffMode, 4, 7, 4, {kUT_ScenePlanningMode}, {}},
        {"other scene", kUT_DrawingMode, 4, 0, 9, {}, {9}},
        {"other mode and scene", kUT_DrawingMode, 4, 1, 2, {kUT_ScenePlanningMode}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShell shell;
        FakeAnimationSet project;
        shell.mode = c.appMode;
        project.currentScene = c.currentScene;
        const int32_t sceneID = c.sceneID;
        const UT_CommandContext context(c.flag, sceneID);
        // IsScenePlanning gives back the flag as given, so 7 reads as 7.
        EXPECT_EQ(context.IsScenePlanning(), c.flag);
        EXPECT_EQ(context.GetSceneID(), c.sceneID);

        context.Activate();
        EXPECT_EQ(shell.activatedModes, c.modesActivated);
        EXPECT_EQ(project.notifiedScenes, c.scenesNotified);
        EXPECT_EQ(project.currentScene, c.sceneID);

        // A second activation finds everything in place.
        context.Activate();
        // The second call adds nothing, and the project switched to exactly the scenes it
        // announced.
        EXPECT_EQ(shell.activatedModes, c.modesActivated);
        EXPECT_EQ(project.notifiedScenes, c.scenesNotified);
        EXPECT_EQ(project.switchedTo, c.scenesNotified);
    }
}

TEST(UTCommandContext, WithoutAnOpenProjectOnlyTheModeChanges)
{
    FakeShell shell;
    FakeAnimationSet project(/*open=*/false);
    // With the project closed, the scene-planning mode is still activated, but no scene is
    // switched to or announced.
    UT_CommandContext(1, 5).Activate();
    EXPECT_THAT(shell.activatedModes, ElementsAre(kUT_ScenePlanningMode));
    EXPECT_THAT(project.switchedTo, IsEmpty());
    EXPECT_THAT(project.notifiedScenes, IsEmpty());
}

TEST(UTCommandContext, IsACopyableValue)
{
    UT_CommandContext a(1, 3);
    // b keeps its flag and scene after a is reassigned.
    const UT_CommandContext b = a;
    a = UT_CommandContext(0, 8);
    EXPECT_EQ(b.IsScenePlanning(), 1);
    EXPECT_EQ(b.GetSceneID(), 3);
    EXPECT_EQ(a.GetSceneID(), 8);
}

} // namespace
