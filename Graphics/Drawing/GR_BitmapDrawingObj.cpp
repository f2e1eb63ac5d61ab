/*
 * Holds an owned bitmap as a drawing and streams it behind a presence flag. It places the bitmap
 * in a frame 5000 units wide, centred on the origin, whose height follows the bitmap's aspect
 * ratio. Drawing is handed to the installed rendering services, if there are any.
 */
#include "Drawing/GR_BitmapDrawingObj.h"

#include "Archive/DB_Archive.h"
#include "Drawing/GR_RenderingServices.h"
#include "Persistent/BM_ZVXBitmap.h"

namespace {
// Half the width of the drawing space a picture is placed in.
constexpr double kHalfWidth = 2500.0;
} // namespace

GR_BitmapDrawingObj::GR_BitmapDrawingObj() = default;

GR_BitmapDrawingObj::GR_BitmapDrawingObj(BM_ZVXBitmap* bitmap) : m_bitmap(bitmap) {}

GR_BitmapDrawingObj::~GR_BitmapDrawingObj() = default;

void GR_BitmapDrawingObj::SetBitmap(BM_ZVXBitmap* bitmap) { m_bitmap.reset(bitmap); }

void GR_BitmapDrawingObj::Save(DB_Archive& archive) const
{
    // The change counter is written before the presence flag, in the order Load reads them back.
    archive << m_changeCounter;
    archive << bool(m_bitmap);
    if (m_bitmap)
        m_bitmap->Save(archive);
}

void GR_BitmapDrawingObj::Load(DB_Archive& archive)
{
    uint32_t changeCounter = 0;
    bool present = false;
    archive >> changeCounter >> present;
    std::unique_ptr<BM_ZVXBitmap> bitmap;
    if (present) {
        bitmap = std::make_unique<BM_ZVXBitmap>();
        bitmap->Load(archive);
    }
    // Only a complete read replaces what the drawing held.
    m_changeCounter = changeCounter;
    m_bitmap = std::move(bitmap);
}

UT_Rect GR_BitmapDrawingObj::GetBounds()
{
    const double w = m_bitmap ? m_bitmap->GetWidth() : 0.0;
    const double h = m_bitmap ? m_bitmap->GetHeight() : 0.0;
    // For example, a 200 by 100 bitmap gives halfHeight 2500*100/200 = 1250. A zero width divides
    // by 1 instead, so with no bitmap the frame has height 0.
    const double halfHeight = kHalfWidth * h / (w == 0.0 ? 1.0 : w);
    return UT_Rect(-kHalfWidth, -halfHeight, kHalfWidth, halfHeight);
}

UT_Rect GR_BitmapDrawingObj::GetViewBounds(CGraphicOps& /*ops*/)
{
    // The placement is already in drawing space.
    return GetBounds();
}

void GR_BitmapDrawingObj::Draw(CGraphicOps& ops)
{
    // Without installed rendering services, nothing is drawn.
    if (GR_RenderingServices* services = GR_RenderingServices::Installed())
        services->DrawBitmapDrawing(*this, ops);
}

void GR_BitmapDrawingObj::Clear() { m_bitmap.reset(); }
