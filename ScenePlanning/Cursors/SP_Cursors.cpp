/*
 * Each getter looks one fixed id up in the cursor registry, so it answers null when the registry
 * holds no cursor of that id. The angle functions first choose an id by 15-degree sector of the
 * handle's screen angle, then look it up the same way.
 */
#include "Cursors/SP_Cursors.h"

#include "Cursors/CursorRegistry.h"

#include <cmath>

NSCursorRef SP_GetArrowCursor() { return CursorRegistry_Find(32512); }
NSCursorRef SP_GetSizeAllCursor() { return CursorRegistry_Find(32646); }
NSCursorRef SP_GetSizeNSCursor() { return CursorRegistry_Find(32645); }
NSCursorRef SP_GetSizeWECursor() { return CursorRegistry_Find(32644); }
NSCursorRef SP_GetResizeCursor0() { return CursorRegistry_Find(5141); }
NSCursorRef SP_GetResizeCursor15() { return CursorRegistry_Find(5130); }
NSCursorRef SP_GetResizeCursor30() { return CursorRegistry_Find(5131); }
NSCursorRef SP_GetResizeCursor45() { return CursorRegistry_Find(5132); }
NSCursorRef SP_GetResizeCursor60() { return CursorRegistry_Find(5133); }
NSCursorRef SP_GetResizeCursor75() { return CursorRegistry_Find(5134); }
NSCursorRef SP_GetResizeCursor90() { return CursorRegistry_Find(5135); }
NSCursorRef SP_GetResizeCursorMinus15() { return CursorRegistry_Find(5136); }
NSCursorRef SP_GetResizeCursorMinus30() { return CursorRegistry_Find(5137); }
NSCursorRef SP_GetResizeCursorMinus45() { return CursorRegistry_Find(5138); }
NSCursorRef SP_GetResizeCursorMinus60() { return CursorRegistry_Find(5129); }
NSCursorRef SP_GetResizeCursorMinus75() { return CursorRegistry_Find(5140); }

unsigned SP_ResizeCursorIdForAngle(double a)
{
    // NaN fails every comparison below and would reach the floor and the int conversion. It
    // answers 0 instead, which SP_GetResizeCursorForAngle turns into null.
    if (std::isnan(a))
        return 0;
    // Both ends of the half turn, and both infinities, take the id that SP_GetResizeCursor90 looks
    // up. The table then only has to cover [-82.5, 82.5).
    if (a >= 82.5 || a < -82.5)
        return 5135;
    // Sectors of 15 degrees from -82.5 upwards.
    static const unsigned kSpCursorsSectors[11] = {5140, 5129, 5138, 5137, 5136, 5141, 5130, 5131, 5132, 5133, 5134};
    // Sector i covers [-82.5 + 15i, -67.5 + 15i). For example, 20 degrees gives floor(102.5 / 15)
    // = 6, the id of SP_GetResizeCursor15, and 0 degrees gives sector 5, the id of
    // SP_GetResizeCursor0.
    int sector = int(std::floor((a + 82.5) / 15.0));
    // The clamps keep the index inside the 11 entries should rounding put the quotient on an edge
    // of the range.
    if (sector < 0)
        sector = 0;
    if (sector > 10)
        sector = 10;
    return kSpCursorsSectors[sector];
}

NSCursorRef SP_GetResizeCursorForAngle(double degrees)
{
    const unsigned id = SP_ResizeCursorIdForAngle(degrees);
    // Id 0 never reaches the registry: an angle that is not a number gives null directly.
    return id ? CursorRegistry_Find(id) : nullptr;
}
