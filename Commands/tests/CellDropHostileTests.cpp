// Drag payloads that do not hold together, as another program may put on
// the pasteboard: the drop refuses them before the scene is touched.

#include "support/CellDropTestSupport.h"

namespace {

// Each case builds a valid one-run drag of source and then spoils one part of it. The drop must
// fail, leave no live level, and record no undo step.
TEST_F(CellDropTests, PayloadsThatDoNotHoldTogetherChangeNothing)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 10), 10);
    struct Case {
        const char* what;
        std::function<void(CellDropTests&)> spoil;
        // Cases marked true drop into the scene-planning order. The others pass a null order to
        // Drop.
        bool scenePlanning;
    } cases[] = {
        {"fewer payloads than runs",
         [](CellDropTests& t) { static_cast<DD_DragLevelDescriptor*>(t.descriptors->GetAt(0))->AddRun(1, 1); }, false},
        {"no head", [](CellDropTests& t) { t.levels->GetAt(0)->SetHead(nullptr, false); }, false},
        {"a head that is no store", [](CellDropTests& t) { t.levels->GetAt(0)->SetHead(new DD_DragLevel(), true); },
         false},
        {"fewer levels than descriptors",
         [](CellDropTests& t) { t.descriptors->Add(new DD_DragMediaLinkLevelDescriptor(1), true); }, false},
        {"depth 0",
         [](CellDropTests& t) {
             // A second level with a valid empty store as its head, so the depth of 0 is the only
             // fault.
             t.descriptors->Add(new DD_DragMediaLinkLevelDescriptor(0), true);
             t.levels->Add(new DD_DragLevel(), true);
             t.levels->GetAt(1)->SetHead(new DD_DragDataStore(), true);
         },
         true},
        {"a depth past its parents",
         [](CellDropTests& t) {
             // Depth 3 follows a single earlier level, so the same well-formed second level
             // differs from the depth-0 case only in depth.
             t.descriptors->Add(new DD_DragMediaLinkLevelDescriptor(3), true);
             t.levels->Add(new DD_DragLevel(), true);
             t.levels->GetAt(1)->SetHead(new DD_DragDataStore(), true);
         },
         true},
    };
    for (const Case& c : cases) {
        // Fresh lists for each case, so one case's spoiling does not carry into the next.
        levels = std::make_unique<DD_DragLevelList>();
        descriptors = std::make_unique<DD_DragLevelDescriptorList>();
        AddDragged(*source, {{0, 3}});
        c.spoil(*this);
        AS_CompositionOrder* order =
            c.scenePlanning ? static_cast<AS_CompositionOrder*>(scene->GetSPCompositionOrder()) : nullptr;
        EXPECT_FALSE(Drop(true, 0, 0, 1, nullptr, order)) << c.what;
        EXPECT_TRUE(Live().empty()) << c.what;
        EXPECT_TRUE(set.GetCommandHistory()->IsUndoEmpty()) << c.what;
    }
}

} // namespace
