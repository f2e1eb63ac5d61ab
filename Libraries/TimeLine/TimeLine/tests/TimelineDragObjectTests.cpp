// The timeline's drag objects over the program's drag layer.

#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drag/TL_DDDragObject.h"
#include "Drag/TL_DDDragObjectTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(TimelineDragObject, DroppedDragTakesItsDescriptorAndEnteringDragHoldsOnlyOne)
{
    // The descriptor list is handed to the DD_DragObject, and the dropped drag object gives back
    // that same pointer.
    auto* descriptor = new DD_DragObjectDescriptorList();
    auto* receiver = reinterpret_cast<DD_DropReceiver*>(0x10);
    TL_DDDragObject dropped(new DD_DragObject(static_cast<CPersistentObjBase*>(nullptr), descriptor, DD_OperationAll),
                            receiver);
    ASSERT_NE(dropped.GetDDObject(), nullptr);
    EXPECT_EQ(dropped.GetDescriptor(), descriptor);
    EXPECT_EQ(dropped.GetReceiver(), receiver);
    EXPECT_EQ(dropped.GetDocument(), nullptr);

    DD_DragObjectDescriptorList entering;
    // Built from a descriptor only: no DD_DragObject and no receiver, but the same descriptor
    // pointer is returned.
    TL_DDDragObject hovering(&entering);
    EXPECT_EQ(hovering.GetDDObject(), nullptr);
    EXPECT_EQ(hovering.GetDescriptor(), &entering);
    EXPECT_EQ(hovering.GetReceiver(), nullptr);
}

TEST(TimelineDragObject, TypesKeepTheirOrder)
{
    // Add appends, so the types come back by index in the order they were added.
    TL_DDDragObjectTypes types;
    types.Add(&DD_DragObjectDescriptorList::GetClassType());
    types.Add(&DD_DragObjectDescriptor::GetClassType());
    ASSERT_EQ(types.GetCount(), 2);
    EXPECT_EQ(types.GetAt(0), &DD_DragObjectDescriptorList::GetClassType());
    EXPECT_EQ(types.GetAt(1), &DD_DragObjectDescriptor::GetClassType());
}

} // namespace
