#pragma once

#include "Cursor/DT_Cursor.h"

#include "Pen/CPenStyle.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <vector>

class CCanvasObj;
class CGraphicOps;
class DB_Archive;
class DT_ToolContext;
class GR_StrokeData;
struct OB_PenStyleUpdateData;

// A drawing tool. The tool manager hands it the view's mouse and key events,
// drawing and cursor requests, pen changes and the edit commands, each with
// the tool context of the current level kind. Operations a tool does not
// override do nothing or answer false, so any event may go to any tool.
class CDrawTool {
public:
    CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;
    virtual ~CDrawTool();

    virtual void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure);
    virtual void OnDoubleClick(DT_ToolContext& context, uint32_t flags, const POINT* point);
    virtual void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point);
    virtual void OnButtonEvent4(DT_ToolContext& context, uint32_t flags, const POINT* point);
    virtual void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                        int32_t count);
    // Drops any gesture in progress; accepted at any time.
    virtual void Reset() = 0;
    virtual void OnActivate(DT_ToolContext& context);
    // Copies the context's pen.
    virtual void CopySettings(DT_ToolContext& context);
    virtual bool OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual bool OnKeyHook(DT_ToolContext& context);
    // The tool's overlay in world coordinates, drawn every frame.
    virtual void DrawFeedback(CGraphicOps& ops) = 0;
    // Whether DrawFeedback may draw anything now. True unless a tool knows
    // its overlay is empty: a move of the current cell then redraws the
    // view only when the cell's picture changes.
    virtual bool DrawsFeedback() const { return true; }
    virtual void RedrawFeedback(CGraphicOps& ops);
    virtual NSCursorRef GetCursorAtMouse(DT_ToolContext& context);
    // The arrow unless overridden.
    virtual NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point);
    // The tool's one cursor object, holding GetCursor's answer.
    virtual DT_CursorPtr UpdateCursorObject(DT_ToolContext& context, const POINT* point);
    virtual void ApplyPenStyle(DT_ToolContext& context, const CPenStyle& pen, const OB_PenStyleUpdateData& data);
    virtual void OnEditHook();
    virtual void CopySelection(DB_Archive& archive);
    virtual bool PasteSelection(DB_Archive& archive, DT_ToolContext& context);
    virtual void BringToFront(DT_ToolContext& context);
    virtual void SendToBack(DT_ToolContext& context);
    virtual void BringForward(DT_ToolContext& context);
    virtual void SendBackward(DT_ToolContext& context);
    virtual bool HasSelection();
    virtual void ClearSelection(DT_ToolContext& context);
    virtual void SelectAll(DT_ToolContext& context);
    virtual void DeleteSelection(DT_ToolContext& context, const char* undoName);
    virtual void SmoothSelection(DT_ToolContext& context);
    // True: the edit commands come to this tool; false: to the select tool.
    virtual bool HandlesEditCommands();
    virtual bool SupportsClipboard();
    virtual bool SupportsDelete();
    virtual void SaveState(DB_Archive& archive);
    virtual bool LoadState(DB_Archive& archive, DT_ToolContext& context);
    virtual bool QueryHook();
    virtual bool AllowsBitmappedScrolling();

    // After a committed stroke edit: merges the two top layers when the
    // merge-to-top option asks for it, drawing the view first when strokes
    // are shown.
    void RefreshContext(DT_ToolContext& context, bool committed);

    const CPenStyle& GetPenStyle() const { return m_penStyle; }

protected:
    // Puts the strokes in a new top layer of the current drawing, creating
    // the drawing first when the cell has none. One undo step named
    // `commandName`, or only "Create Drawing" when the drawing is new. The
    // strokes are consumed, also when there is no drawing to add them to.
    bool AddStrokesAsNewTopLayer(DT_ToolContext& context, const char* commandName,
                                 std::vector<GR_StrokeData*>& strokes);
    // Draws a live overlay straight over the view with blending off, as
    // feedback must not wash into what is under it.
    static void DrawOverlayUnblended(DT_ToolContext& context, CCanvasObj& overlay);

    CPenStyle m_penStyle;
    DT_CursorPtr m_cursor;
};
