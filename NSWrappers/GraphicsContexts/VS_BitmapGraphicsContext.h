#pragma once

#include "GraphicsContexts/NSGraphicsContext.h"

// A graphics context over a Cairo context the caller made (a bitmap's), so
// that platform drawing calls can target a bitmap. The Cairo context is not
// retained: its maker keeps it alive longer than the wrapper.
class VS_BitmapGraphicsContext final : public NSGraphicsContext {
public:
    // A new wrapper owned by the caller; none without a Cairo context.
    static VS_BitmapGraphicsContext* newGraphicsContextWithCGContext(cairo_t* context);
    // A new wrapper handed to the current autorelease pool, which ends it.
    static VS_BitmapGraphicsContext* graphicsContextWithCGContext(cairo_t* context);

    cairo_t* graphicsPort() const override { return mCGContext; }
    bool isDrawingToScreen() const override { return false; }

private:
    explicit VS_BitmapGraphicsContext(cairo_t* context) : mCGContext(context) {}

    cairo_t* mCGContext;
};

// The plain-function form of newGraphicsContextWithCGContext.
NSGraphicsContextRef VS_BitmapGraphicsContext_Create(cairo_t* context);
