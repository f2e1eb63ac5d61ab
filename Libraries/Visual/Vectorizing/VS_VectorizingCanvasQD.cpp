/*
 * Owns the 8-bit grey raster that brush stamps are painted into, and hands it to a drawer created
 * on first need. AttachToBitmap wraps the base class's pixel buffer in that raster. BeginDrawing
 * sets the viewport to the whole raster. ReleaseBuffer takes the raster from the drawer before
 * deleting it. PrepareGraphicOps stores the combined device matrix in the drawer, and
 * GetDeviceMatrix reads it back.
 */
#include "Vectorizing/VS_VectorizingCanvasQD.h"

#include "Vectorizing/VS_VectorizingCanvasQDDrawer.h"

#include "Bitmap/BM_PixelMap.h"
#include "Canvas/GR_PixelBuffer.h"
#include "View/CGraphicOps.h"

VS_VectorizingCanvasQD::~VS_VectorizingCanvasQD()
{
    ReleaseBuffer();
}

bool VS_VectorizingCanvasQD::CreateDrawer()
{
    // Made once and kept; later calls reuse the same drawer.
    if (!m_drawer)
        m_drawer = new VS_VectorizingCanvasQDDrawer;
    return m_drawer != nullptr;
}

VS_VectorizingCanvasQDDrawer* VS_VectorizingCanvasQD::GetRasterDrawer() const
{
    return static_cast<VS_VectorizingCanvasQDDrawer*>(m_drawer);
}

CGraphicOps VS_VectorizingCanvasQD::PrepareGraphicOps(const CGraphicOps& ops)
{
    CGraphicOps copy(ops);
    copy.SetCanvas(this);
    if (CreateDrawer())
        GetRasterDrawer()->SetStoredDeviceMatrix(ops.GetWorldToDeviceMatrix() * m_brushMatrix);
    return copy;
}

bool VS_VectorizingCanvasQD::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    if (!VS_SharedBitmapCanvas::AttachToBitmap(width, height, depth))
        return false;
    if (!CreateDrawer())
        return false;
    // Any raster from an earlier attach is dropped and the canvas marked unattached first, so
    // every failed check below leaves it detached.
    if (m_bitmap && m_ownsBitmap)
        delete m_bitmap;
    m_bitmap = nullptr;
    GetRasterDrawer()->SetRaster(nullptr);
    m_attached = 0;
    // Eight bits a pixel whatever depth was asked for: the tracer reads grey.
    if (m_pixelBuffer->Depth() != 8 ||
        m_pixelBuffer->BytesPerRow() < static_cast<uint32_t>(m_pixelBuffer->Width()))
        return false;
    // The raster is given the pixel buffer's pixels, size and row stride, so a stride wider than
    // the width is allowed.
    auto* raster = new BM_PixelMap<BM_PixelGray8>(m_pixelBuffer->Pixels(), m_pixelBuffer->Width(),
                                                  m_pixelBuffer->Height(), m_pixelBuffer->BytesPerRow(), false);
    if (raster->IsEmpty()) {
        delete raster;
        return false;
    }
    m_bitmap = raster;
    m_ownsBitmap = 1;
    m_depth = 8;
    GetRasterDrawer()->SetRaster(raster);
    m_attached = 1;
    return true;
}

bool VS_VectorizingCanvasQD::BeginDrawing(const RECT*, int32_t clear)
{
    if (!m_attached || !m_bitmap)
        return false;
    VS_VectorizingCanvasQDDrawer* drawer = GetRasterDrawer();
    // The rect argument is ignored: the viewport always covers the whole raster.
    drawer->SetViewportRect(UT_Rect(0.0, 0.0, m_bitmap->GetWidth(), m_bitmap->GetHeight()));
    drawer->PenNormal();
    if (clear)
        drawer->EraseAll();
    m_drawing = 1;
    return true;
}

void VS_VectorizingCanvasQD::EndDrawing(int32_t)
{
    m_drawing = 0;
    ClearArrays();
}

void VS_VectorizingCanvasQD::GetDeviceMatrix(UT_Matrix4& out)
{
    out = m_drawer ? GetRasterDrawer()->GetStoredDeviceMatrix() : UT_Matrix4::Identity();
}

void VS_VectorizingCanvasQD::ReleaseBuffer()
{
    // The drawer lets go of the raster before the canvas deletes it, and both happen before the
    // base class's own release.
    if (m_drawer)
        GetRasterDrawer()->SetRaster(nullptr);
    if (m_bitmap && m_ownsBitmap)
        delete m_bitmap;
    m_bitmap = nullptr;
    m_attached = 0;
    VS_SharedBitmapCanvas::ReleaseBuffer();
}
