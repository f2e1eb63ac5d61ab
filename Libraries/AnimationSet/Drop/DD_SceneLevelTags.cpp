/*
 * Maps each level kind to a three-letter tag, then joins the tags of every column in the
 * selection's scene into one string.
 */
#include "Drop/DD_SceneLevelTags.h"

#include "Cells/AS_CellIterator.h"
#include "Levels/AS_DopeSheetLevelObj.h"

std::string DD_GetLevelTag(const AS_DopeSheetLevelObj& level)
{
    switch (level.GetKind()) {
    case kAS_VectorKind:
        return "VEC";
    case kAS_BitmapKind:
        return "BMP";
    case kAS_MediaLinkKind:
        return "MML";
    case kAS_SoundKind:
        return "SND";
    case kAS_CameraKind:
        return "CAM";
    case kAS_PegKind:
        return "PEG";
    default:
        return {};
    }
}

std::string DD_GetLevelTags(const AS_CellIterator& selection)
{
    // The method works on a copy widened to the whole scene, so the caller's iterator is
    // untouched. The do-while reads the first column before it advances.
    AS_CellIterator columns(selection);
    columns.SetWholeScene(1);
    std::string tags;
    do {
        // A column with no level adds nothing, and an unknown kind adds an empty tag, so the
        // string can hold fewer tags than there are columns.
        if (const AS_DopeSheetLevelObj* level = columns.GetLevel())
            tags += DD_GetLevelTag(*level);
    } while (columns.NextColumn());
    return tags;
}
