// The scene-planning order of a scene: every level kind accepted, new levels
// first, and subtrees moved under pegs as their last children.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SPCompositionOrderTests : public ::testing::Test {
protected:
    // Each test starts from a new scene.
    void SetUp() override { scene = NewScene(1); }

    // "id:depth" of every node.
    static std::string Layout(const AS_CompositionOrder& order)
    {
        // For example "3:1 2:1 1:1": level ids in node order, each with its depth, 1 being the top
        // level.
        std::string text;
        for (const AS_CompositionNode& node : order.GetNodes())
            text += (text.empty() ? "" : " ") + std::to_string(node.levelId) + ":" + std::to_string(node.depth);
        return text;
    }

    AS_SPCompositionOrder& SP() { return *scene->GetSPCompositionOrder(); }
    // Maps a level id to its node index in the planning order; indices change as nodes move, so it
    // is looked up on each use.
    int32_t NodeOf(int32_t id) { return SP().FindNode(id); }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
};

TEST_F(SPCompositionOrderTests, AcceptsPegsAndCamerasWhereTheSheetDoesNot)
{
    // The planning order accepts more kinds than the sheet order, so only the planning order lists
    // the peg and the camera.
    EXPECT_EQ(SP().GetAcceptedKinds(), 61u);
    EXPECT_EQ(scene->GetDSCompositionOrder()->GetAcceptedKinds(), 49u);
    scene->AddLevel(AS_PegLevelObj::Create("Peg", 1, 10));
    scene->AddLevel(AS_CameraLevelObj::Create("Cam", 2, 10, 0, 0));
    scene->AddLevel(NewDrawing(3, "D"));
    EXPECT_EQ(Layout(SP()), "3:1 2:1 1:1");
    EXPECT_EQ(Layout(*scene->GetDSCompositionOrder()), "3:1");
}

TEST_F(SPCompositionOrderTests, NewLevelsComeFirst)
{
    for (int32_t id : {1, 2, 3})
        scene->AddLevel(NewDrawing(id, "D"));
    EXPECT_EQ(Layout(SP()), "3:1 2:1 1:1");
    // The sheet keeps the order of adding while the planning order puts the newest first.
    EXPECT_EQ(Layout(*scene->GetDSCompositionOrder()), "1:1 2:1 3:1");
    EXPECT_EQ(SP().GetCount(), 3);
}

TEST_F(SPCompositionOrderTests, ReparentedNodeBecomesTheLastChild)
{
    // Built as A (1), B (1), C (2, under B).
    for (int32_t id : {3, 2, 1})
        scene->AddLevel(NewDrawing(id, "D"));
    // A successful move returns 1; the node follows its new parent with depth 2.
    EXPECT_EQ(SP().ReparentNode(NodeOf(3), NodeOf(2)), 1);
    EXPECT_EQ(Layout(SP()), "1:1 2:1 3:2");
    EXPECT_EQ(SP().ReparentNode(NodeOf(1), NodeOf(2)), 1);
    EXPECT_EQ(Layout(SP()), "2:1 3:2 1:2");
    // A parent of -1 moves the node to the top level, at the end of the order.
    EXPECT_EQ(SP().ReparentNode(NodeOf(3), -1), 1);
    EXPECT_EQ(Layout(SP()), "2:1 1:2 3:1");
    // Through display positions; a negative parent is the top level.
    EXPECT_EQ(SP().ReparentAt(SP().FindPosition(1), -5), 1);
    EXPECT_EQ(Layout(SP()), "2:1 3:1 1:1");
}

TEST_F(SPCompositionOrderTests, APegTakesItsChildrenAlong)
{
    scene->AddLevel(AS_PegLevelObj::Create("Outer", 1, 10));
    scene->AddLevel(AS_PegLevelObj::Create("Inner", 2, 10));
    scene->AddLevel(NewDrawing(3, "A"));
    scene->AddLevel(NewDrawing(4, "B"));
    SP().ReparentNode(NodeOf(3), NodeOf(2));
    SP().ReparentNode(NodeOf(4), NodeOf(2));
    EXPECT_EQ(Layout(SP()), "2:1 3:2 4:2 1:1");
    SP().ReparentNode(NodeOf(2), NodeOf(1));
    // Moving Inner under Outer carries A and B along, each one level deeper.
    EXPECT_EQ(Layout(SP()), "1:1 2:2 3:3 4:3");
    // Takes a level id and returns the node index of its parent.
    EXPECT_EQ(SP().GetParentNodeOfKey(4), NodeOf(2));
}

TEST_F(SPCompositionOrderTests, TheSheetOrderHasNoTree)
{
    for (int32_t id : {1, 2})
        scene->AddLevel(NewDrawing(id, "D"));
    AS_DSCompositionOrder& sheet = *scene->GetDSCompositionOrder();
    // The sheet order refuses both moves with 0 and keeps its layout.
    EXPECT_EQ(sheet.ReparentNode(1, 0), 0);
    EXPECT_EQ(sheet.ReparentAt(1, 0), 0);
    EXPECT_EQ(Layout(sheet), "1:1 2:1");
}

} // namespace
