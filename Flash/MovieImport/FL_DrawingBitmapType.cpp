/*
 * Turns bitmap-filled rectangle shapes into bitmap drawings and corrects their placements. The
 * constructor picks the shapes of its variant that are bitmap rectangles, and MakeDrawing decodes
 * the fill's bitmap. AdjustPlacement is called with a drawing MakeDrawing made; it rescales,
 * recentres and rotates the shape's placement so the bitmap covers the rectangle the movie shows.
 */
#include "MovieImport/FL_DrawingBitmapType.h"

#include "MovieImport/FL_BitmapToDrawing.h"
#include "MovieImport/FL_ShapeClassification.h"

#include "Drawing/GR_BitmapDrawingObj.h"
#include "Movie/flaMovie.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <cmath>

FL_DrawingBitmapType::FL_DrawingBitmapType(const flaMovie& movie, int variant, const UT_Matrix4& matrix,
                                           FL_WarningList* warnings)
    : m_movie(movie), m_matrix(matrix)
{
    // A bitmap drawing is 5000 units wide whatever its pixels.
    m_matrix.Scale(0.0002, -0.0002, 0.0);
    // Variant 0 takes the shapes classified as moving and variant 1 the rest. The rectangle test,
    // and so its warnings, runs only on shapes of this variant.
    for (const auto& [shape, moving] : FL_ClassifyShapes(movie))
        if (int(moving) != variant && FL_IsBitmapRectangle(*shape, warnings))
            m_accepted.insert(shape);
}

GR_DrawingObj* FL_DrawingBitmapType::MakeDrawing(const flaShape& shape)
{
    // Only a shape with a single group that holds a bitmap fill gives a drawing.
    const flaShapeGroup* group = FL_SingleGroup(shape);
    const flaStyle* fill = group ? FL_FindBitmapFill(*group) : nullptr;
    return fill ? FL_BitmapToDrawing(m_movie, fill->GetBitmapId()) : nullptr;
}

void FL_DrawingBitmapType::AdjustPlacement(const flaShape& shape, flaPlacement& placement,
                                           GR_DrawingObj& drawing) const
{
    const flaShapeGroup* group = FL_SingleGroup(shape);
    const flaStyle* fill = group ? FL_FindBitmapFill(*group) : nullptr;
    auto* bitmapDrawing = dynamic_cast<GR_BitmapDrawingObj*>(&drawing);
    const BM_ZVXBitmap* bitmap = bitmapDrawing ? bitmapDrawing->GetBitmap() : nullptr;
    // Nothing changes when the shape has no bitmap fill or the drawing holds no bitmap.
    if (!fill || !bitmap)
        return;
    flaPlacement f;
    fill->GetPlacement(f);
    int width = 0, height = 0;
    m_movie.GetSize(width, height);
    const UT_Rect bounds = drawing.GetBounds();
    const double r = bounds.x1 - bounds.x0;
    const int bw = int(bitmap->GetWidth()), bh = int(bitmap->GetHeight());
    // Each of these is a divisor below, and a zero would make the placement infinite.
    if (width <= 0 || bw <= 0 || bh <= 0 || r <= 0.0)
        return;
    const double W = width;
    // u is the drawing's width per bitmap pixel; fx and fy are the fill's scales divided by 20,
    // the twips in a pixel.
    const double u = r / bw;
    const double fx = f.GetScaleX() / 20.0;
    const double fy = f.GetScaleY() / 20.0;
    // Example: a movie 550 wide, fill scale 20 so fx = 1, and a 100-pixel bitmap in a drawing 5000
    // wide so u = 50. The scale is multiplied by 5000 / 550 / 50, about 0.18.
    placement.SetScaleX(float(placement.GetScaleX() * fx * 5000.0 / W / u));
    placement.SetScaleY(float(placement.GetScaleY() * fy * 5000.0 / W / u));
    double left = 0, right = 0, top = 0, bottom = 0;
    group->GetBounds(left, right, top, bottom);
    // The rectangle's size, its group bounds scaled by the frame width over the fill scale, is
    // truncated to whole pixels below.
    const double pwExact = (right - left) * W / fx;
    const double phExact = (bottom - top) * W / fy;
    // Rectangles come from the file: a size no int holds is no picture.
    const double pw = std::isfinite(pwExact) && std::fabs(pwExact) < 1e9 ? std::trunc(pwExact) : 0.0;
    const double ph = std::isfinite(phExact) && std::fabs(phExact) < 1e9 ? std::trunc(phExact) : 0.0;
    const int hw = bw / 2, hh = bh / 2;
    // The centre is the rectangle's corner plus half the bitmap's excess plus the bitmap's integer
    // half. Example: pw 200 and bw 100 give 50 + 50 = 100 pixels, half the rectangle.
    const double cx = left + ((pw - bw) * 0.5 + hw) * fx / W;
    const double cy = top + ((ph - bh) * 0.5 + hh) * fy / W;
    const UT_Vector3 p = m_matrix.TransformPoint(UT_Vector3(cx, cy, 0.0));
    placement.SetX(p.x);
    placement.SetY(p.y);
    double rotation = double(placement.GetRotation()) + f.GetRotation();
    // A single turn is added or taken away, which brings the sum back into -π..π when each
    // rotation started within it.
    if (rotation < -M_PI)
        rotation += 2 * M_PI;
    else if (rotation > M_PI)
        rotation -= 2 * M_PI;
    placement.SetRotation(float(rotation));
}
