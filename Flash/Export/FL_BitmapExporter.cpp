/*
 * Turns the bitmap drawings of exposed cells into movie shapes filled with a JPEG picture.
 * ExportCell finds the drawing at a frame, and ExportBitmapDrawing builds that drawing's shape and
 * places it in the frame. A shape is a closed rectangle path from MakeRectPath, filled by
 * MakeBitmapFill. MakeBitmapFill encodes the colour as JPEG and, for 32-bit pixels with alpha,
 * appends a zlib-compressed alpha plane in the character data. Built shapes and cells that failed
 * to encode are both kept in m_shapes, so each cell is encoded at most once.
 */
#include "Export/FL_BitmapExporter.h"

#include "Export/FL_SizeReporter.h"

#include "Bitmap/BM_PixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_MemoryBuffer.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

// Where the colour and alpha bytes of a 32-bit pixel lie.
struct FL_PixelLayout {
    int r, g, b, a;
};

// The layout gives byte indexes within a pixel. Any other format returns false and takes the plain
// JPEG path without alpha.
bool FL_AlphaLayoutOf(const BM_Bitmap& map, FL_PixelLayout& layout)
{
    switch (map.GetPixelFormat()) {
    case kBM_FormatBgra32: layout = {2, 1, 0, 3}; return true;
    case kBM_FormatRgba32: layout = {0, 1, 2, 3}; return true;
    case kBM_FormatArgb32: layout = {1, 2, 3, 0}; return true;
    default: return false;
    }
}

// Rounds to the nearest value: c=200 and a=128 give (25600+127)/255 = 100.
uint8_t FL_Premultiplied(uint8_t c, uint8_t a) { return uint8_t((c * a + 127) / 255); }

bool FL_EncodeJpeg(const BM_Bitmap& map, int quality, std::vector<uint8_t>& jpeg)
{
    BM_MemoryBuffer buffer;
    // Quality is clamped, so 150 becomes 100. An empty buffer counts as a failure, just as a
    // failed export does.
    if (!BM_ExportData("jpg", map, unsigned(std::clamp(quality, 0, 100)), buffer) || buffer.GetSize() == 0)
        return false;
    jpeg.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    return true;
}

bool FL_Compress(const std::vector<uint8_t>& plane, std::vector<uint8_t>& compressed)
{
    // compressBound gives the worst-case size; the vector is shrunk to the real length once
    // compression succeeds.
    uLongf length = compressBound(uLong(plane.size()));
    compressed.resize(length);
    if (compress(compressed.data(), &length, plane.data(), uLong(plane.size())) != Z_OK)
        return false;
    compressed.resize(length);
    return true;
}

} // namespace

FL_BitmapExporter::FL_BitmapExporter(flaMovie* movie, int jpegQuality, const UT_Matrix4& transform,
                                     FL_SizeReporter* reporter)
    : m_movie(movie), m_jpegQuality(jpegQuality), m_transform(transform), m_reporter(reporter)
{
}

int FL_BitmapExporter::MovieWidth() const
{
    // With no movie, the width used is 500.
    int width = 500;
    int height = 500;
    if (m_movie)
        m_movie->GetSize(width, height);
    return width;
}

void FL_BitmapExporter::ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement,
                                   AS_DrawingLevelObj* level, int reportParent)
{
    if (!level)
        return;
    // A frame with no drawing at this index adds nothing.
    if (AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frameIndex))
        ExportBitmapDrawing(frame, cell->GetFileName(), cell, placement, reportParent);
}

flaShape* FL_BitmapExporter::ExportBitmapDrawing(flaFrame* frame, const UT_String& fileName,
                                                 AS_DopeSheetDrawingObj* cell, flaPlacement* placement,
                                                 int reportParent)
{
    if (!cell)
        return nullptr;
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(cell->GetDrawing());
    if (!drawing)
        return nullptr;
    flaShape* shape = nullptr;
    // The cache is keyed by cell, and a null entry marks a cell that could not be made into a
    // shape.
    const auto cached = m_shapes.find(cell);
    if (cached != m_shapes.end()) {
        shape = cached->second;
    } else {
        auto made = std::make_unique<flaShape>();
        made->SetName(fileName.c_str());
        // Without a reporter, every shape gets report item 0.
        const int item = m_reporter ? m_reporter->AddItem(fileName, reportParent) : 0;
        made->SetReportEntry(item);
        // A cell that cannot be encoded is remembered as such: it is not
        // tried again in every frame that shows it.
        if (AddBitmapRect(*made, *drawing, item) && m_movie) {
            // The shape goes to the movie only when there is one. Otherwise made is freed at the
            // end of scope and null is cached.
            shape = made.release();
            m_movie->AddShape(shape);
        }
        m_shapes.emplace(cell, shape);
    }
    // With no frame, the shape is built and cached but not placed.
    if (shape && frame)
        frame->PlaceShape(shape, placement);
    return shape;
}

bool FL_BitmapExporter::AddBitmapRect(flaShape& shape, GR_BitmapDrawingObj& drawing, int reportItem)
{
    const BM_ZVXBitmap* bitmap = drawing.GetBitmap();
    // A missing or empty bitmap produces no rectangle.
    if (!bitmap || !bitmap->GetBitmap() || bitmap->GetBitmap()->IsEmpty())
        return false;
    flaPlacement fillPlacement;
    // The path is held by unique_ptr, so it is freed if building the fill fails.
    std::unique_ptr<flaPath> path(MakeRectPath(drawing, fillPlacement));
    if (!path)
        return false;
    flaStyle* fill = MakeBitmapFill(*bitmap->GetBitmap(), reportItem);
    if (!fill)
        return false;
    fill->SetPlacement(fillPlacement);
    auto* style = new flaPathStyle;
    style->SetKind(flaPathStyle::kPolyline);
    style->SetFill1(fill);
    shape.AddPath(path.release(), style);
    return true;
}

flaPath* FL_BitmapExporter::MakeRectPath(GR_BitmapDrawingObj& drawing, flaPlacement& fillPlacement) const
{
    const BM_ZVXBitmap* bitmap = drawing.GetBitmap();
    // Zero width returns null, which also keeps the division at the scale step from dividing by
    // zero.
    if (!bitmap || bitmap->GetWidth() == 0)
        return nullptr;
    const UT_Rect bounds = drawing.GetBounds();
    // The corners in frame widths, whichever way the transform turns y.
    float xs[2], ys[2];
    const UT_Vector3 a = m_transform.TransformPoint(UT_Vector3(float(bounds.x0), float(bounds.y0), 0.0f));
    const UT_Vector3 b = m_transform.TransformPoint(UT_Vector3(float(bounds.x1), float(bounds.y1), 0.0f));
    // min and max order the corners: a=(0.5,-0.2) and b=(-0.5,0.3) give xs=(-0.5,0.5) and
    // ys=(-0.2,0.3).
    xs[0] = float(std::min(a.x, b.x));
    xs[1] = float(std::max(a.x, b.x));
    ys[0] = float(std::min(a.y, b.y));
    ys[1] = float(std::max(a.y, b.y));
    // With y down, the picture lies on the left of the way round.
    auto* path = new flaPath;
    path->AddPoint(xs[1], ys[0]);
    path->AddPoint(xs[0], ys[0]);
    path->AddPoint(xs[0], ys[1]);
    path->AddPoint(xs[1], ys[1]);
    // Repeating the first point closes the rectangle.
    path->AddPoint(xs[1], ys[0]);
    // A pixel of the picture is a twentieth of its share of the frame in
    // twips at scale 1.
    const float scale = float(double(xs[1] - xs[0]) * MovieWidth() * 20.0 / bitmap->GetWidth());
    fillPlacement.SetX(xs[0]);
    fillPlacement.SetY(ys[0]);
    fillPlacement.SetScaleX(scale);
    fillPlacement.SetScaleY(scale);
    fillPlacement.SetRotation(0);
    return path;
}

flaStyle* FL_BitmapExporter::MakeBitmapFill(const BM_Bitmap& picture, int reportItem)
{
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t> alpha;
    bool hasAlpha = false;
    FL_PixelLayout layout{};
    if (FL_AlphaLayoutOf(picture, layout)) {
        // Players take the colour of a picture with alpha as premultiplied,
        // and its alpha plane row by row over a width that is a multiple of
        // four: the added columns are transparent black.
        const uint32_t width = (picture.GetWidth() + 3) & ~3u;
        const uint32_t height = picture.GetHeight();
        BM_PixelMap<BM_PixelRgb24> colour(width, height);
        if (colour.IsEmpty())
            return nullptr;
        // The plane starts at zero, so the padding columns stay fully transparent.
        std::vector<uint8_t> plane(size_t(width) * height, 0);
        const bool premultiplied = picture.IsPremultiplied();
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < picture.GetWidth(); ++x) {
                const uint8_t* p = picture.GetPixelAddress(x, y);
                uint8_t* q = colour.GetPixelAddress(x, y);
                const uint8_t a = p[layout.a];
                // Colour that is already premultiplied is clamped so that no channel exceeds
                // alpha; any other colour is premultiplied here.
                q[0] = premultiplied ? std::min(p[layout.r], a) : FL_Premultiplied(p[layout.r], a);
                q[1] = premultiplied ? std::min(p[layout.g], a) : FL_Premultiplied(p[layout.g], a);
                q[2] = premultiplied ? std::min(p[layout.b], a) : FL_Premultiplied(p[layout.b], a);
                plane[size_t(y) * width + x] = a;
            }
        if (!FL_EncodeJpeg(colour, m_jpegQuality, jpeg))
            return nullptr;
        // Without its plane the picture still shows, on black.
        hasAlpha = FL_Compress(plane, alpha);
    } else if (!FL_EncodeJpeg(picture, m_jpegQuality, jpeg)) {
        return nullptr;
    }

    // The alpha plane is passed only when its compression succeeded.
    const std::vector<uint8_t> data = CharacterData(jpeg, hasAlpha ? &alpha : nullptr);
    auto* character = new flaBitmap;
    character->SetReportId(reportItem);
    character->SetData(data.data(), uint32_t(data.size()));
    // An alpha plane selects the JPEG3 image kind, otherwise JPEG2. The returned id links the fill
    // to the image.
    const int id = hasAlpha ? m_movie->AddJpeg3Image(character) : m_movie->AddJpeg2Image(character);
    auto* fill = new flaStyle;
    fill->SetKind(flaStyle::kBitmap);
    fill->AssignBitmapId(id);
    fill->SetRepeat(0);
    return fill;
}

std::vector<uint8_t> FL_BitmapExporter::CharacterData(const std::vector<uint8_t>& jpeg,
                                                      const std::vector<uint8_t>* alpha)
{
    std::vector<uint8_t> data;
    if (alpha) {
        // The alpha offset is the length of the JPEG stream that precedes it.
        const uint32_t offset = uint32_t(jpeg.size());
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(offset >> (8 * i)));
    }
    data.insert(data.end(), jpeg.begin(), jpeg.end());
    if (alpha)
        data.insert(data.end(), alpha->begin(), alpha->end());
    return data;
}
