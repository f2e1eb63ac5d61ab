/*
 * Wraps a caller's Cairo context as a bitmap graphics context in two ownership forms: a new object
 * the caller deletes, or one tied to the autorelease pool through a small NSObject whose
 * destructor deletes it. Both give none for a null Cairo context.
 */
#include "GraphicsContexts/VS_BitmapGraphicsContext.h"

#include "Objects/NSObjectRef.h"

namespace {

// Ends a wrapper when the autorelease pool drains.
class AutoreleasedBitmapContext final : public NSObject {
public:
    explicit AutoreleasedBitmapContext(VS_BitmapGraphicsContext* context) : m_context(context) {}

protected:
    // Deleting the wrapper also runs NSGraphicsContext's destructor, which clears it as current
    // and removes it from the focus stack.
    ~AutoreleasedBitmapContext() override { delete m_context; }

private:
    VS_BitmapGraphicsContext* m_context;
};

} // namespace

VS_BitmapGraphicsContext* VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(cairo_t* context)
{
    return context ? new VS_BitmapGraphicsContext(context) : nullptr;
}

VS_BitmapGraphicsContext* VS_BitmapGraphicsContext::graphicsContextWithCGContext(cairo_t* context)
{
    VS_BitmapGraphicsContext* made = newGraphicsContextWithCGContext(context);
    if (made)
        (new AutoreleasedBitmapContext(made))->autorelease();
    return made;
}

NSGraphicsContextRef VS_BitmapGraphicsContext_Create(cairo_t* context)
{
    return VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(context);
}
