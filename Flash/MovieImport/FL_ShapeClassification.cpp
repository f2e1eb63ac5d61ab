/*
 * Classifies the movie's shapes. FL_ClassifyShapes scans every frame's placements to tell moving
 * shapes from still ones. FL_IsBitmapRectangle chains FL_SingleGroup and FL_FindBitmapFill, then
 * checks the geometry and the fill matrix. Only its refusals record a warning, and only when a
 * list is passed.
 */
#include "MovieImport/FL_ShapeClassification.h"

#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <cmath>

namespace {

bool IsIdentity(const flaPlacement& p)
{
    // The comparison is exact, so even the smallest float offset or scale counts as moving.
    return p.GetX() == 0.0f && p.GetY() == 0.0f && p.GetZ() == 0.0f && p.GetScaleX() == 1.0f &&
           p.GetScaleY() == 1.0f && p.GetRotation() == 0.0f;
}

bool IsBitmapFill(const flaStyle* style)
{
    // Bitmap ids 65535 and 0xFFFFFFFF count as no bitmap.
    return style && style->GetBitmapId() != 65535 && uint32_t(style->GetBitmapId()) != 0xFFFFFFFFu;
}

// It returns false so that every rejected case can be returned directly in one line.
bool Refuse(FL_WarningList* warnings)
{
    if (warnings)
        FL_RecordWarning(*warnings, kFeatureTexture);
    return false;
}

} // namespace

std::map<const flaShape*, bool> FL_ClassifyShapes(const flaMovie& movie)
{
    std::map<const flaShape*, bool> moving;
    for (int f = 0; f < movie.GetFrameCount(); ++f) {
        const flaFrame* frame = movie.GetFrame(f);
        for (int i = 0; frame && i < frame->GetShapeCount(); ++i) {
            const flaShape* shape = frame->GetShape(i);
            const flaPlacement* placement = frame->GetShapePlacement(i);
            if (!shape)
                continue;
            // Indexing inserts false on first sight, so every placed shape is listed. Once a shape
            // is marked true it stays true, and a null placement marks nothing.
            bool& mark = moving[shape];
            if (placement && !IsIdentity(*placement))
                mark = true;
        }
    }
    return moving;
}

const flaShapeGroup* FL_SingleGroup(const flaShape& shape)
{
    if (!shape.GetPaths().empty() && shape.GetGroups().empty())
        return &shape;
    if (shape.GetPaths().empty() && shape.GetGroups().size() == 1)
        return shape.GetGroups().front();
    return nullptr;
}

const flaStyle* FL_FindBitmapFill(const flaShapeGroup& group)
{
    for (const flaPathStyle* pathStyle : group.GetPathStyles()) {
        if (!pathStyle)
            continue;
        // Within each path style the second fill wins over the first, and the first style holding
        // any bitmap fill decides.
        if (IsBitmapFill(pathStyle->GetFill1()))
            return pathStyle->GetFill1();
        if (IsBitmapFill(pathStyle->GetFill0()))
            return pathStyle->GetFill0();
    }
    return nullptr;
}

bool FL_IsBitmapRectangle(const flaShape& shape, FL_WarningList* warnings)
{
    const flaShapeGroup* group = FL_SingleGroup(shape);
    if (!group)
        return false;
    const flaStyle* fill = FL_FindBitmapFill(*group);
    if (!fill)
        return false;
    if (group->GetPaths().size() != 1)
        return Refuse(warnings);
    const std::vector<flaPoint>& points = group->GetPaths().front()->GetPoints();
    if (points.size() != 5)
        return Refuse(warnings);
    double left = 0, right = 0, top = 0, bottom = 0;
    group->GetBounds(left, right, top, bottom);
    for (const flaPoint& p : points)
        if (!(p.x == left || p.x == right || p.y == top || p.y == bottom))
            return Refuse(warnings);
    // The placement of the picture divides by the fill's scales.
    const flaPlacement& matrix = fill->Placement();
    const float sx = matrix.GetScaleX(), sy = matrix.GetScaleY();
    // NaN and infinity fail isfinite, and zero is refused separately, so the later division by
    // these scales stays finite.
    if (!(std::isfinite(sx) && std::isfinite(sy) && sx != 0.0f && sy != 0.0f))
        return Refuse(warnings);
    return true;
}
