#include "GraphicsContexts/VS_BitmapGraphicsContext.h"

VS_BitmapGraphicsContext* VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(cairo_t* context)
{
    return context ? new VS_BitmapGraphicsContext(context) : nullptr;
}

NSGraphicsContextRef VS_BitmapGraphicsContext_Create(cairo_t* context)
{
    return VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(context);
}
