// Composition orders: adding by level kind, showing and hiding subtrees,
// moving, removing and reparenting subtrees, the tree queries and the stored
// node bytes.

#include "support/LevelTestSupport.h"

#include "Composition/AS_CompositionOrder.h"
#include "Scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stored nodes given as "A1 B2 C2 D1": a letter for the level id (A = 1,
// B = 2 ...) and the depth; every node shown, flag 4 set.
Bytes LayoutBytes(const std::string& layout)
{
    ByteWriter w;
    // Nodes take three characters each, but the last has no trailing space, hence (size + 1) / 3.
    // For example, "A1 B2" has 5 characters and gives 2 nodes, and an empty string gives 0.
    const uint32_t count = layout.empty() ? 0 : static_cast<uint32_t>((layout.size() + 1) / 3);
    w.u32(count);
    for (uint32_t i = 0; i < count; ++i)
        w.u32(layout[3 * i] - 'A' + 1).u8(1).u32(layout[3 * i + 1] - '0').u8(0).u8(1);
    return w.bytes;
}

class FxOrder : public AS_DSCompositionOrder {
public:
    // The layout is read through the same Load used for archives, so each test can start from any
    // tree.
    explicit FxOrder(const std::string& layout = "")
    {
        auto archive = ArchiveOver(LayoutBytes(layout));
        Load(*archive);
    }

    // This reverses LayoutBytes over every stored node, hidden ones included, mapping level id to
    // a letter and depth to a digit.
    std::string Layout() const
    {
        std::string text;
        for (const AS_CompositionNode& node : GetNodes()) {
            if (!text.empty())
                text += ' ';
            text += static_cast<char>('A' + node.levelId - 1);
            text += static_cast<char>('0' + node.depth);
        }
        return text;
    }

    // The subclass of the scene-planning order moves under a parent this way.
    void Reparent(int32_t node, int32_t parent)
    {
        // CutAndInsert takes the node out with its subtree and lets the strategy place it and set
        // its depths.
        ReparentFunc strategy(*this);
        CutAndInsert(node, parent, strategy);
    }
};

// A letter becomes a node index; this only holds while the nodes are still in layout order, with A
// at index 0.
int32_t Node(char letter) { return letter - 'A'; }

TEST(CompositionOrderTests, MoveTable)
{
    struct Case {
        const char* layout;
        char node;
        int target; // node index, -1 for none
        bool before;
        const char* expected;
    };
    // Targets are node indices before the move, and -1 with before means the front. For example,
    // moving A after C in "A1 B2 C1 D1" carries A's child B along and puts both after C, giving
    // "C1 A1 B2 D1". Moving B before itself, or D after B (which skips C2, already in front of D),
    // changes nothing.
    const Case cases[] = {
        {"A1 B1 C1", 'A', 2, false, "B1 C1 A1"},
        {"A1 B1 C1", 'C', 0, true, "C1 A1 B1"},
        {"A1 B1 C1", 'C', -1, true, "C1 A1 B1"},
        {"A1 B1 C1", 'B', 1, true, "A1 B1 C1"},
        // A subtree moves whole; after skips the target's deeper nodes.
        {"A1 B2 C1 D1", 'A', 2, false, "C1 A1 B2 D1"},
        {"A1 B1 C2 D1", 'A', 1, false, "B1 C2 A1 D1"},
        {"A1 B1 C2 D1", 'D', 1, false, "A1 B1 C2 D1"},
        {"A1 B1 C2", 'A', 1, false, "B1 C2 A1"},
        // A target inside the moved subtree changes nothing.
        {"A1 B2 C2 D1", 'A', 1, true, "A1 B2 C2 D1"},
    };
    for (const Case& c : cases) {
        FxOrder order(c.layout);
        order.MoveNode(order.FindNode(c.node - 'A' + 1), c.target, c.before);
        EXPECT_EQ(order.Layout(), c.expected) << c.layout << " move " << c.node;
        // Every node here is shown, so the shown count must still match the stored node count
        // after a move.
        EXPECT_EQ(order.GetCount(), order.GetNodeCount());
    }
}

TEST(CompositionOrderTests, RemoveTable)
{
    struct Case {
        const char* layout;
        char node;
        bool deleteChildren;
        const char* expected;
    };
    const Case cases[] = {
        {"A1 B2 C2 D1", 'A', false, "B1 C1 D1"},
        {"A1 B2 C2 D1", 'A', true, "D1"},
        {"A1 B2 C3 D1", 'B', false, "A1 C2 D1"},
        {"A1 B1", 'B', true, "A1"},
    };
    for (const Case& c : cases) {
        FxOrder order(c.layout);
        // Without deleteChildren, the removed node's children move up one level (B2 becomes B1).
        // With it, the whole subtree goes. For example, removing A from "A1 B2 C2 D1" leaves only
        // D1.
        order.RemoveNode(Node(c.node), c.deleteChildren);
        EXPECT_EQ(order.Layout(), c.expected) << c.layout << " remove " << c.node;
    }
    FxOrder order("A1 B2 C1");
    // Removal by level id takes A's subtree with it, leaving "C1". An id with no node, such as 9,
    // leaves the order unchanged.
    order.RemoveNodeOfKey(1);
    EXPECT_EQ(order.Layout(), "C1");
    order.RemoveNodeOfKey(9);
    EXPECT_EQ(order.Layout(), "C1");
}

TEST(CompositionOrderTests, ReparentTable)
{
    // The parent is a node index, or -1 for the top level. Reparenting C under A gives "C2 A1 B1".
    // Moving A under C deepens A and its child by one, giving "A2 B3 C1".
    struct Case {
        const char* layout;
        char node;
        int parent;
        const char* expected;
    };
    // The strategy sets depths and places before the located parent node; the
    // scene-planning order chooses the insertion point after its subtree.
    const Case cases[] = {
        {"A1 B1 C1", 'C', 0, "C2 A1 B1"},
        {"A1 B2 C1", 'A', 2, "A2 B3 C1"},
        {"B1 C2", 'C', -1, "C1 B1"},
    };
    for (const Case& c : cases) {
        FxOrder order(c.layout);
        order.Reparent(order.FindNode(c.node - 'A' + 1), c.parent);
        EXPECT_EQ(order.Layout(), c.expected) << c.layout << " reparent " << c.node;
    }
    FxOrder flat("A1 B1");
    // On this order both reparent calls return 0 and leave the layout as it was.
    EXPECT_EQ(flat.ReparentNode(1, 0), 0);
    EXPECT_EQ(flat.ReparentAt(1, 0), 0);
    EXPECT_EQ(flat.Layout(), "A1 B1");
}

TEST(CompositionOrderTests, TreeQueries)
{
    // The tree is A over B (which holds C) and D, with E as a second top-level node.
    FxOrder order("A1 B2 C3 D2 E1");
    EXPECT_EQ(order.GetChildNode(Node('A'), 0), Node('B'));
    EXPECT_EQ(order.GetChildNode(Node('A'), 1), Node('D'));
    // -2 means the parent has no child at that index. Parent -1 stands for the root, whose child 1
    // is E.
    EXPECT_EQ(order.GetChildNode(Node('A'), 2), -2);
    EXPECT_EQ(order.GetChildNode(-1, 1), Node('E'));
    // An unknown key is treated like the root, so its child 0 is A. The OfKey queries take level
    // ids, so key 3 (C) gives node B as parent.
    EXPECT_EQ(order.GetChildNodeOfKey(99, 0), Node('A'));
    EXPECT_EQ(order.GetParentNode(Node('C')), Node('B'));
    EXPECT_EQ(order.GetParentNode(Node('D')), Node('A'));
    EXPECT_EQ(order.GetParentNode(Node('E')), -1);
    EXPECT_EQ(order.GetParentNodeOfKey(3), Node('B'));
    EXPECT_EQ(order.IsAncestor(Node('A'), Node('C')), 1);
    EXPECT_EQ(order.IsAncestor(Node('D'), Node('C')), 0);
    // The root (-1) counts as an ancestor of every node, and no node is an ancestor of the root.
    EXPECT_EQ(order.IsAncestor(-1, Node('C')), 1);
    EXPECT_EQ(order.IsAncestor(Node('A'), -1), 0);
}

TEST(CompositionOrderTests, HidingASubtreeAndDisplayPositions)
{
    FxOrder order("A1 B2 C2 D1");
    // Hiding A hides its whole subtree, so only D is counted and stands at display position 0.
    order.SetNodeShown(Node('A'), 0);
    EXPECT_EQ(order.GetCount(), 1);
    EXPECT_EQ(order.GetKeyAt(0), 4);
    // A hidden level has no display position, while a hidden node still reports the position it
    // would take, here 0.
    EXPECT_EQ(order.FindPosition(2), -1);
    EXPECT_EQ(order.GetDisplayPosition(Node('B')), 0);
    // The display order does not look at ancestors.
    order.SetNodeShown(Node('C'), 1);
    // C is counted again although A stays hidden, showing its own flag at its stored depth 2. A
    // negative display position gives key -1.
    EXPECT_EQ(order.GetCount(), 2);
    EXPECT_EQ(order.GetKeyAt(0), 3);
    EXPECT_EQ(order.GetDepthAt(0), 2);
    EXPECT_EQ(order.GetKeyAt(-1), -1);
    // An index past the last node gives the shown count, 2.
    EXPECT_EQ(order.GetDisplayPosition(Node('D') + 1), 2);
    // Moving by display positions: D before C.
    order.MoveAt(1, 0, true);
    // MoveAt takes display positions, 1 for D and 0 for C, and places D before C among all stored
    // nodes.
    EXPECT_EQ(order.Layout(), "A1 B2 D1 C2");
}

TEST(CompositionOrderTests, AddNodeTakesOnlyAcceptedKinds)
{
    CDopeSheetObj scene;
    scene.AddLevel(new FxDrawingLevel(2001, new AS_CommonBitmapDrawingLevel("Bitmap")));
    scene.AddLevel(new FxCameraLevel(2002, new AS_CommonCameraLevel()));
    scene.AddLevel(new FxSoundLevel(2003, new AS_CommonSoundLevel("Sound")));
    AS_DSCompositionOrder order(&scene);
    // The accepted-kinds mask is a fixed value for this order type; the added levels are checked
    // against it.
    EXPECT_EQ(order.GetAcceptedKinds(), 49u);
    order.AddNode(2001, 1);
    order.AddNode(2002, 1);
    order.AddNode(2003, 0);
    order.AddNode(2999, 1);
    // The camera level and the unknown id 2999 add no node. The sound level is added but hidden by
    // its 0, so two nodes are stored and one is counted.
    ASSERT_EQ(order.GetNodeCount(), 2);
    EXPECT_EQ(order.GetCount(), 1);
    EXPECT_EQ(order.GetLevelAt(0), scene.FindLevel(2001));
    const AS_CompositionNode& added = order.GetNodes()[0];
    // A new node takes the given depth, with flag 3 cleared and flags 4 and 5 set.
    EXPECT_EQ(added.depth, 1);
    EXPECT_EQ(added.flag3, 0);
    EXPECT_EQ(added.flag4, 1);
    EXPECT_EQ(added.flag5, 1);
    EXPECT_EQ(order.GetNodeLevel(1), scene.FindLevel(2003));
}

TEST(CompositionOrderTests, StoredNodeBytes)
{
    RegisterFixtures();
    // The order is built empty and filled from a layout, so it has no scene.
    AS_DSCompositionOrder order;
    auto layout = ArchiveOver(LayoutBytes("A1 B2"));
    order.Load(*layout);
    order.SetNodeShown(Node('B'), 0);
    order.SetNodeFlag3(Node('A'), 1);
    order.SetNodeFlag4(Node('B'), 0);
    order.SetNodeFlag5(Node('A'), 0);
    auto archive = NewArchive();
    archive->WriteObject(&order);
    // After the tag and node count, each node is written as level id, shown byte, depth, flag 3
    // and flag 4. Flag 5 is not written.
    const Bytes expected = ByteWriter()
                               .u16(5).u32(2)
                               .u32(1).u8(1).u32(1).u8(1).u8(1)
                               .u32(2).u8(0).u32(2).u8(0).u8(0)
                               .bytes;
    ASSERT_EQ(WrittenBytes(*archive), expected);

    auto reader = ArchiveOver(expected);
    std::unique_ptr<CPersistentObjBase> object(reader->ReadNewObject());
    auto* read = dynamic_cast<AS_DSCompositionOrder*>(object.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetNodeFlag3(0), 1);
    EXPECT_EQ(read->GetNodeFlag4(1), 0);
    // Clearing A's flag 5 was never written, so A reads back with flag 5 still 1.
    EXPECT_EQ(read->GetNodeFlag5(0), 1);
    EXPECT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetNodeDepth(1), 2);

    // Reload replaces what was there.
    auto again = ArchiveOver(Bytes(expected.begin() + 2, expected.end()));
    // The two tag bytes are skipped so Reload reads the body directly. The loaded nodes replace
    // the current ones, undoing the flag 5 change.
    order.Reload(*again);
    EXPECT_EQ(order.GetNodeFlag5(0), 1);
}

} // namespace
