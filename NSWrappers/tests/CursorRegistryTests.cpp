/*
 * Tests of the cursor registry, the mouse key-state masks of events and the progress percentages.
 * The cursor test feeds cursors through a callback that hands out one cursor for each call. It
 * then checks which cursor each id finds and the order in which unloading hands them back. The
 * other tests are tables of inputs with expected outputs.
 */
#include "Cursors/CursorRegistry.h"
#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "Progress/ProgressControllerRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class FakeCursor : public NSCursor { };

// Entries are handed out in order; next is the index of the entry the following call gives.
struct CursorList {
    std::vector<std::pair<NSCursorRef, std::uint32_t>> entries;
    size_t next = 0;
};

// Gives one cursor and id for each call and returns 1. At the end it returns 0 and rewinds next to
// 0, which the test uses to see that the registry read the whole list.
int NextCursor(NSCursorRef* cursor, std::uint32_t* id, void* context)
{
    auto* list = static_cast<CursorList*>(context);
    if (list->next == list->entries.size()) {
        list->next = 0;
        return 0;
    }
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

// The unload callback records each cursor with its id and then releases it, taking over the
// reference the registry held.
void RecordAndRelease(NSCursorRef cursor, std::uint32_t id, void* context)
{
    static_cast<std::vector<std::pair<NSCursorRef, std::uint32_t>>*>(context)->emplace_back(cursor, id);
    cursor->release();
}

TEST(CursorRegistryTest, LoadKeepsTheFirstOfEachIdAndUnloadsInIdOrder)
{
    NSCursorRef pen = new FakeCursor;
    NSCursorRef hand = new FakeCursor;
    NSCursorRef arrow = new FakeCursor;
    NSCursorRef secondPen = new FakeCursor;
    secondPen->retain(); // held here to watch the registry let go of its reference
    // secondPen repeats id 1200, so the registry must keep pen and let go of secondPen.
    CursorList list {{{pen, 1200}, {hand, 900}, {arrow, kNSCursorArrowID}, {secondPen, 1200}}};

    EXPECT_EQ(CursorRegistry_Find(1200), nullptr);
    CursorRegistry_Load(NextCursor, &list);
    EXPECT_EQ(list.next, 0u); // the provider was asked until it said no more
    EXPECT_EQ(CursorRegistry_Find(1200), pen);
    EXPECT_EQ(NSCursorRef_cursorWithID(900), hand);
    EXPECT_EQ(CursorRegistry_Find(kNSCursorArrowID), arrow);
    EXPECT_EQ(CursorRegistry_Find(77), nullptr);
    // The count drops from the two references taken here and at creation to 1, so the registry
    // released the duplicate it was given.
    EXPECT_EQ(secondPen->retainCount(), 1);

    std::vector<std::pair<NSCursorRef, std::uint32_t>> seen;
    NSCursorRef_unloadCursors(RecordAndRelease, &seen);
    // Unloading goes in ascending id order, so the arrow's id sorts after 1200.
    std::vector<std::pair<NSCursorRef, std::uint32_t>> expected {{hand, 900}, {pen, 1200}, {arrow, kNSCursorArrowID}};
    EXPECT_EQ(seen, expected);
    for (std::uint32_t id : {900u, 1200u, unsigned(kNSCursorArrowID)})
        EXPECT_EQ(CursorRegistry_Find(id), nullptr);
    secondPen->release();
}

TEST(EventMaskTest, KeyStateMasksOfMouseEvents)
{
    // From the table, Command adds MK_CONTROL and Shift adds MK_SHIFT. Control with a left press
    // turns it into MK_RBUTTON, and Control is otherwise not reported. Alternate is not reported
    // either.
    struct Case {
        NSEventType type;
        std::uint32_t flags;
        int mask;
    } cases[] = {
        {NSLeftMouseDragged, NSShiftKeyMask | NSCommandKeyMask, MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {NSLeftMouseDown, NSControlKeyMask | NSShiftKeyMask, MK_RBUTTON},
        {NSLeftMouseDown, NSControlKeyMask | NSCommandKeyMask, MK_RBUTTON | MK_CONTROL},
        {NSMouseMoved, NSShiftKeyMask, MK_SHIFT},
        {NSMouseMoved, NSControlKeyMask, 0},
        {NSRightMouseUp, NSAlternateKeyMask, MK_RBUTTON},
        {NSLeftMouseUp, 0, MK_LBUTTON},
        {NSRightMouseDragged, NSShiftKeyMask, MK_RBUTTON | MK_SHIFT},
        {NSKeyDown, NSCommandKeyMask, MK_CONTROL},
    };
    for (const Case& c : cases) {
        NSEvent* event = new NSEvent(c.type, c.flags, NSPoint {3.7f, -2.5f}, nullptr);
        EXPECT_EQ(NSEventRef_fillKeyStateMasksForMouseMessage(event), c.mask) << "type " << c.type;
        event->release();
    }
}

TEST(EventMaskTest, LocationInWindowIsTruncated)
{
    auto window = reinterpret_cast<NSWindowRef>(0x1000);
    NSEvent* event = new NSEvent(NSLeftMouseDown, 0, NSPoint {3.7f, -2.5f}, window);
    // Coordinates are truncated toward zero: 3.7 gives 3 and -2.5 gives -2.
    POINT p = NSEventRef_locationInWindow(event);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(NSEventRef_window(event), window);
    event->release();
    // A null event gives a null window.
    EXPECT_EQ(NSEventRef_window(nullptr), nullptr);
}

TEST(ProgressPercentTest, TitlePercentages)
{
    struct Case {
        int pos, lower, upper, percent;
    } cases[] = {
        {50, 0, 200, 25},
        {150, 100, 200, 50},
        {250, 0, 200, 100},
        {-5, 0, 200, 0},
        // An empty range: above the bound is all done, at or below it none.
        {11, 10, 10, 100},
        {10, 10, 10, 0},
        {9, 10, 10, 0},
        // Extreme ints neither overflow nor leave the range.
        {INT32_MAX, INT32_MIN, INT32_MAX, 100},
        {INT32_MIN, INT32_MAX, INT32_MIN, 100},
    };
    // From the table, the position's share of the range is clamped to 0..100: 150 in 100..200 is
    // 50, and 250 in 0..200 is 100.
    for (const Case& c : cases)
        EXPECT_EQ(ProgressControllerRef_percent(c.pos, c.lower, c.upper), c.percent)
            << c.pos << " in " << c.lower << ".." << c.upper;
}

} // namespace
