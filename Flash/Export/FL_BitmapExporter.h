#pragma once

#include "Geometry/UT_Matrix4.h"
#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class BM_Bitmap;
class FL_SizeReporter;
class GR_BitmapDrawingObj;
class flaFrame;
class flaMovie;
class flaPath;
class flaPlacement;
class flaShape;
class flaStyle;

// Turns the bitmap cells of an export into movie shapes: each distinct cell
// once, as a JPEG character (with its alpha plane when the picture has one)
// filling a rectangle the size of the picture, then placed wherever the cell
// is exposed.
class FL_BitmapExporter {
public:
    // jpegQuality 0..100; transform maps drawing coordinates to frame widths.
    FL_BitmapExporter(flaMovie* movie, int jpegQuality, const UT_Matrix4& transform, FL_SizeReporter* reporter);
    FL_BitmapExporter(const FL_BitmapExporter&) = delete;
    FL_BitmapExporter& operator=(const FL_BitmapExporter&) = delete;

    // The level's cell at the frame index, placed in the frame (nothing when
    // the level shows no bitmap there).
    void ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement, AS_DrawingLevelObj* level,
                    int reportParent);
    // The cell's shape (made on its first exposure), placed in the frame;
    // null when the cell holds no picture.
    flaShape* ExportBitmapDrawing(flaFrame* frame, const UT_String& fileName, AS_DopeSheetDrawingObj* cell,
                                  flaPlacement* placement, int reportParent);

    // The steps of one shape: the rectangle with its fill into the shape;
    // false when the picture cannot be encoded.
    bool AddBitmapRect(flaShape& shape, GR_BitmapDrawingObj& drawing, int reportItem);
    // The picture's rectangle in frame widths, and where its top left corner
    // lies with the scale of its pixels.
    flaPath* MakeRectPath(GR_BitmapDrawingObj& drawing, flaPlacement& fillPlacement) const;
    // The picture as a bitmap character of the movie and a clipped fill of
    // it; null when it cannot be encoded.
    flaStyle* MakeBitmapFill(const BM_Bitmap& picture, int reportItem);

    // The bytes of a bitmap character: a JPEG stream alone, or (with an
    // alpha plane, compressed) its length, the stream and the plane.
    static std::vector<uint8_t> CharacterData(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>* alpha);

private:
    int MovieWidth() const;

    std::map<AS_DopeSheetDrawingObj*, flaShape*> m_shapes;
    flaMovie* m_movie;
    int m_jpegQuality;
    UT_Matrix4 m_transform;
    FL_SizeReporter* m_reporter;
};
