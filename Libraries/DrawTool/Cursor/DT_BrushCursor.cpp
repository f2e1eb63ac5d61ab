/*
 * Draws the brush outline as a thin Cairo circle in the inverse of the stroke colour. Erasing
 * draws nothing.
 */
#include "Cursor/DT_BrushCursor.h"

#include <cairo.h>

void DT_BrushCursor::Erase(void*, POINT) {}

void DT_BrushCursor::Draw(void* viewContext, POINT position)
{
    auto* cr = static_cast<cairo_t*>(viewContext);
    if (cr && visible && radius > 0.0f) {
        cairo_save(cr);
        cairo_set_line_width(cr, 0.5);
        cairo_set_source_rgba(cr, 1.0 - color.r / 255.0, 1.0 - color.g / 255.0, 1.0 - color.b / 255.0, 1.0);
        cairo_new_path(cr);
        // The radius is pulled in by 1.5. The sweep of 6.29 radians runs just past a full turn, so
        // the circle closes.
        cairo_arc(cr, position.x, position.y, double(radius) - 1.5, 0.0, 6.29);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    lastRadius = radius;
}
