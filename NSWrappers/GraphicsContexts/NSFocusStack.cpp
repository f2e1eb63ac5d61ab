/*
 * Keeps the drawing focuses as a stack of entries. Each entry owns a Cairo graphics context over a
 * target's surface and remembers which context was current before it. Lock creates the context,
 * makes it current and pushes it. Unlock removes that target's newest entry wherever it sits, and
 * brings back the remembered context if the removed one was current. Entries above a removed
 * entry, and entries that remembered a context being forgotten, are repointed, so no entry falls
 * back to a destroyed context.
 */
#include "GraphicsContexts/NSFocusStack.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The graphics context of one focus: a Cairo context over the target's
// surface, its coordinates those of the target.
class FocusGraphicsContext final : public NSGraphicsContext {
public:
    // When the target is not flipped, y is turned to grow upwards from the bottom. The bounds'
    // origin then moves to the surface's top left, drawing is clipped to the bounds, and the
    // source starts as opaque black. Example: unflipped bounds (10, 20, 100, 50) put point (10,
    // 20) at pixel (0, 50), the bottom left.
    explicit FocusGraphicsContext(NSFocusTarget* target)
        : m_target(target), m_port(cairo_create(target->FocusSurface()))
    {
        const NSRect bounds = target->FocusBounds();
        if (!target->IsFlipped()) {
            cairo_translate(m_port, 0, bounds.height);
            cairo_scale(m_port, 1, -1);
        }
        cairo_translate(m_port, -bounds.x, -bounds.y);
        cairo_rectangle(m_port, bounds.x, bounds.y, bounds.width, bounds.height);
        cairo_clip(m_port);
        cairo_set_source_rgba(m_port, 0, 0, 0, 1);
    }
    ~FocusGraphicsContext() override { cairo_destroy(m_port); }

    cairo_t* graphicsPort() const override { return m_port; }
    void flushGraphics() override
    {
        // Flushes first, then tells the target, so that a view can show the result.
        NSGraphicsContext::flushGraphics();
        m_target->FocusFlushed();
    }
    NSFocusTarget* Target() const { return m_target; }

private:
    NSFocusTarget* m_target;
    cairo_t* m_port;
};

struct FocusEntry {
    std::unique_ptr<FocusGraphicsContext> context;
    // The context that was current before this focus was pushed, made current again when it is
    // popped. It may be null.
    NSGraphicsContextRef previousCurrent;
};

std::vector<FocusEntry>& FocusEntries()
{
    static std::vector<FocusEntry> entries;
    return entries;
}

} // namespace

NSFocusTarget::~NSFocusTarget()
{
    // A target that goes away while focused takes its focus with it.
    auto& entries = FocusEntries();
    // Unlocks one focus on each pass until no entry names this target, so a target locked several
    // times loses every focus.
    while (true) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [this](const FocusEntry& e) { return e.context->Target() == this; });
        if (it == entries.end())
            break;
        NSFocusStack_unlock(this);
    }
}

bool NSFocusStack_lock(NSFocusTarget* target)
{
    // A null target, one that cannot draw or one without a surface pushes nothing and leaves the
    // current context as it is.
    if (!target || !target->CanDraw() || !target->FocusSurface())
        return false;
    auto context = std::make_unique<FocusGraphicsContext>(target);
    // setCurrent answers the context it replaced; the entry keeps that context to bring back
    // later.
    NSGraphicsContextRef previous = NSGraphicsContext_setCurrent(context.get());
    FocusEntries().push_back({std::move(context), previous});
    return true;
}

void NSFocusStack_unlock(NSFocusTarget* target)
{
    auto& entries = FocusEntries();
    auto it = std::find_if(entries.rbegin(), entries.rend(),
                           [target](const FocusEntry& e) { return e.context->Target() == target; });
    if (it == entries.rend())
        return;
    // Turns the reverse iterator into a forward index. With 3 entries and a match at rbegin, the
    // index is 2.
    const auto index = std::size_t(entries.rend() - it) - 1;
    NSGraphicsContextRef previous = entries[index].previousCurrent;
    NSGraphicsContext* dying = entries[index].context.get();
    // An inner focus that remembered the dying context as its previous one
    // falls back to what the dying one replaced.
    for (std::size_t i = index + 1; i < entries.size(); ++i)
        if (entries[i].previousCurrent == dying)
            entries[i].previousCurrent = previous;
    // The remembered context comes back only when the removed context was current. Removing an
    // inner entry leaves the current context as it is.
    const bool wasCurrent = NSGraphicsContext_current() == dying;
    entries.erase(entries.begin() + std::ptrdiff_t(index));
    if (wasCurrent)
        NSGraphicsContext_setCurrent(previous);
}

NSFocusTarget* NSFocusStack_focusTarget()
{
    auto& entries = FocusEntries();
    return entries.empty() ? nullptr : entries.back().context->Target();
}

NSGraphicsContextRef NSFocusStack_focusContext()
{
    auto& entries = FocusEntries();
    return entries.empty() ? nullptr : entries.back().context.get();
}

void NSFocusStack_forgetContext(NSGraphicsContextRef context)
{
    // Clears rather than repoints, so popping such an entry later sets the current context to
    // null.
    for (FocusEntry& entry : FocusEntries())
        if (entry.previousCurrent == context)
            entry.previousCurrent = nullptr;
}

NSGraphicsContextRef NSFocusStack_newContextFor(NSFocusTarget* target)
{
    // Unlike NSFocusStack_lock, CanDraw is not checked here, and the caller deletes the context.
    if (!target || !target->FocusSurface())
        return nullptr;
    return new FocusGraphicsContext(target);
}
