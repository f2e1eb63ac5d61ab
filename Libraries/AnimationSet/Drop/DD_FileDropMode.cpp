/*
 * Decides whether a file drop's mode 1 becomes mode 2. DropPlacesTheFileItself checks the link,
 * the descriptor's file kind and, for existing columns, whether the target column is a media link.
 * Only when it answers no is the mode changed.
 */
#include "Drop/DD_FileDropMode.h"

#include "Composition/AS_CompositionOrder.h"
#include "Drop/DS_CellRange.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/AS_DopeSheetLevelObj.h"

namespace {

bool DescriptorIsA(const DD_DragObjectDescriptor* descriptor, const DD_DragObjectType& kind)
{
    return descriptor && descriptor->IsA(kind);
}

bool ColumnIsMediaLink(AS_CompositionOrder* order, int column)
{
    // A null order or a column with no level counts as not a media link, so a template dropped
    // there keeps its mode.
    const AS_DopeSheetLevelObj* level = order ? order->GetLevelAt(column) : nullptr;
    return level && level->GetKind() == kAS_MediaLinkKind;
}

bool DropPlacesTheFileItself(const DS_CellRange& result, bool newColumns, AS_CompositionOrder* order,
                             const DD_DragObjectDescriptor* descriptor, int column)
{
    // A nonzero link never places the file itself, so a mode 1 drop with a link always becomes
    // mode 2.
    if (result.link != 0)
        return false;
    const bool movie = DescriptorIsA(descriptor, DD_DragMovieFileDescriptor::GetClassType());
    const bool templateFile = DescriptorIsA(descriptor, DD_DragTemplateFileDescriptor::GetClassType());
    // Example: a movie dropped into new columns keeps mode 1. The same movie dropped onto an
    // existing column returns false here, so its mode 1 becomes 2.
    if (newColumns)
        return movie || templateFile;
    return templateFile && !ColumnIsMediaLink(order, column);
}

} // namespace

void DD_AdjustFileDropMode(DS_CellRange& result, bool newColumns, AS_CompositionOrder* order,
                           DD_DragObjectDescriptor* descriptor, int column, int)
{
    if (DropPlacesTheFileItself(result, newColumns, order, descriptor, column))
        return;
    // Any mode other than 1 is left as it is.
    if (result.mode == 1)
        result.mode = 2;
}
