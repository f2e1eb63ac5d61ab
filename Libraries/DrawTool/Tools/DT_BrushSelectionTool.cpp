/*
 * Gives the shared pressure brush its eraser behaviour. On press the live stroke is drawn in the
 * view's background colour. On release the finished stroke is traced into outlines in the eraser
 * colour and added across layers as one "Eraser Tool" command. The repaint mode keeps only the
 * base stroke and its own cursor.
 */
#include "Tools/DT_BrushSelectionTool.h"

#include "Tool/DT_ToolContext.h"

#include "Cursors/CursorRegistry.h"
#include "Preferences/PR_Color.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObjList.h"

#include <vector>

DT_BrushSelectionTool::DT_BrushSelectionTool(int32_t mode) : m_mode(mode)
{
    // The cursor is looked up once; any mode other than kEraser gets the repaint cursor.
    m_cursorHandle = CursorRegistry_Find(mode == kEraser ? kEraserCursorId : kRepaintCursorId);
}

void DT_BrushSelectionTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure)
{
    if (m_mode == kEraser) {
        // The eraser's live stroke shows as the view's background.
        const uint32_t word = PR_Color::Instance().GetDrawingViewColor();
        // The preference word holds red in its low byte, then green, then blue; alpha is forced
        // opaque. For example, 0x00102030 gives r 0x30, g 0x20, b 0x10.
        SetFeedbackColor(CM_RGBA(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), 255));
    }
    // The colour is set before the base press, because that press already draws the first segment
    // through OnDrag.
    DT_BrushTool::OnButtonDown(context, flags, point, pressure);
}

void DT_BrushSelectionTool::OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    DT_BrushTool::OnButtonUp(context, flags, point);
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (m_mode == kEraser && vector && DT_GetCurrentDrawingObj()) {
        // BuildStrokes paints and recolours with m_penStyle.colorId, so the eraser colour must be
        // in place first; it stays set afterwards.
        m_penStyle.colorId = kEraserColorId;
        std::vector<GR_StrokeData*> strokes;
        if (BuildStrokes(context, strokes, 0.0, true) && !strokes.empty()) {
            DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
            access.BeginCommand("Eraser Tool", context.GetManager(), context.GetUndoManager());
            access.AddStrokesAcrossLayers(strokes);
            access.EndCommand();
        }
        // The outlines belong to this list, which frees them in every case, including when
        // BuildStrokes returned false.
        for (GR_StrokeData* unused : strokes)
            delete unused;
    }
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

NSCursorRef DT_BrushSelectionTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
