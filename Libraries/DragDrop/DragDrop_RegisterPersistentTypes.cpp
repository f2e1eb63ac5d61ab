#include "DragDrop_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Store/DD_DragDataStore.h"

void DragDrop_RegisterPersistentTypes()
{
    static const CPersistentType<DD_DragDataStore> dataStore("DragDataStore");
    static const CPersistentType<DD_DragFrame> frame("DragFrame");
    static const CPersistentType<DD_DragSequence> sequence("DragSequence");
}
