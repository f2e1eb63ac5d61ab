#pragma once

#include "Quartz/VS_Gradient.h"

#include "Geometry/UT_Rect.h"

class VS_CoreCanvasDrawer;
typedef struct _cairo_surface cairo_surface_t;

// The drawer's current gradient paint rendered into an image the size of the
// drawer's viewport, with the drawer's matrices, so that it lands on the
// same pixels as the path it fills. The gradient runs along its axis in
// model coordinates; a linear gradient whose axis has no length spans the
// width of the gradient rectangle (the model box of the filled paths).
class VS_CoreGradient : public VS_Gradient
{
public:
    VS_CoreGradient(VS_CoreCanvasDrawer& drawer, const UT_Rect& gradientRect);
    ~VS_CoreGradient() override;

    // Null when nothing could be rendered. Row 0 is the top of the picture.
    cairo_surface_t* GetImage() const { return m_image; }
    // The device rectangle the image covers.
    void GetDrawRect(UT_Rect* out) const { *out = m_drawRect; }

private:
    cairo_surface_t* m_image = nullptr;
    UT_Rect m_drawRect;
};
