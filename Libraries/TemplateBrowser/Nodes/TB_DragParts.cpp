/*
 * Finds the parts of a drag object the library can use: one level descriptor list, one level list,
 * one file descriptor and one file. When the descriptor or data is a list, each entry is checked
 * in order; otherwise the single object is checked. For each kind of part, the first match is kept
 * and later ones are ignored. A null descriptor or null data fails every cast and leaves those
 * parts null.
 */
#include "Nodes/TB_DragParts.h"

#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptor.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"

namespace {

void TakeDescriptor(TB_DragParts& parts, DD_DragObjectDescriptor* descriptor)
{
    // A later entry of a kind already found does not replace it, so the first one in list order
    // wins.
    if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor)) {
        if (!parts.levelDescriptors)
            parts.levelDescriptors = levels;
    } else if (auto* file = dynamic_cast<DD_DragFileDescriptor*>(descriptor)) {
        if (!parts.fileDescriptor)
            parts.fileDescriptor = file;
    }
}

void TakeData(TB_DragParts& parts, CPersistentObjBase* data)
{
    if (auto* levels = dynamic_cast<DD_DragLevelList*>(data)) {
        if (!parts.levels)
            parts.levels = levels;
    } else if (auto* file = dynamic_cast<DD_DragFile*>(data)) {
        if (!parts.file)
            parts.file = file;
    }
}

} // namespace

TB_DragParts TB_DragParts::Find(DD_DragObject& dragObject)
{
    TB_DragParts parts;
    DD_DragObjectDescriptor* descriptor = dragObject.GetDescriptor();
    auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    // A level descriptor list is excluded here, so it is taken whole as the level package rather
    // than split into its entries.
    if (list && !dynamic_cast<DD_DragLevelDescriptorList*>(list)) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            TakeDescriptor(parts, list->GetAt(i));
    } else {
        TakeDescriptor(parts, descriptor);
    }
    CPersistentObjBase* data = dragObject.GetData();
    // Data entries are scanned in order, the same way as the descriptor entries.
    if (auto* dataList = dynamic_cast<DD_DragObjectDataList*>(data)) {
        for (int32_t i = 0; i < dataList->GetCount(); ++i)
            TakeData(parts, dataList->GetAt(i));
    } else {
        TakeData(parts, data);
    }
    return parts;
}
