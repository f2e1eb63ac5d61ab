#pragma once

#include "EditCommands/DT_ClipboardForm.h"
#include "Manipulators/DT_SelectionManipulator.h"

#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <vector>

class CPenStyle;
class DB_Archive;
class DT_CurrentDrawingAccess;
class DT_DrawingSelection;
class DT_ToolContext;
class DT_VectorToolContext;
class GR_Color;
class GR_Layer;
class GR_StrokeData;
struct OB_PenStyleUpdateData;

// The edit commands of the select tool: clipboard, layer order, smoothing,
// pen style, select all and delete, all on the shared selection of a vector
// context. Most of them re-create the selected objects instead of changing
// them in place: copies go into new layers, the sources lose their paint
// (which the merge then drops), and the copies become the selection, all in
// one named edit.
//
// The copies come from the select tool's manipulator; the tool also says how
// the selection's pen is published.
class DT_SelectEditCommands {
public:
    using CopyMap = LayerStrokeMap;
    enum Arrange : int32_t { kBringToFront = 0, kSendToBack, kBringForward, kSendBackward };

    explicit DT_SelectEditCommands(const DT_SelectionManipulator& manipulator) : m_manipulator(manipulator) {}
    DT_SelectEditCommands(const DT_SelectEditCommands&) = delete;
    DT_SelectEditCommands& operator=(const DT_SelectEditCommands&) = delete;
    virtual ~DT_SelectEditCommands();

    void ArrangeSelection(DT_ToolContext& context, Arrange how);
    void SmoothSelection(DT_ToolContext& context);
    void ApplyPenStyle(DT_ToolContext& context, const CPenStyle& pen, const OB_PenStyleUpdateData& data);
    // Writes the selection in the clipboard form; changes nothing.
    void CopySelection(const DT_DrawingSelection& selection, DB_Archive& archive);
    // True when something was pasted. Malformed bytes paste nothing and
    // change nothing (no colour is recovered either).
    bool PasteSelection(DB_Archive& archive, DT_ToolContext& context);
    bool SelectAll(DT_ToolContext& context);
    void DeleteSelection(DT_ToolContext& context, const char* undoName);

    // Whether a "Set Pen Style" edit stays open for a series of changes.
    bool IsPenStyleEditOpen() const { return m_penStyleEditOpen; }

    // Centres the copies' box on the pointer when it is inside the view;
    // (0, 0) otherwise.
    static GR_Point2d ComputePasteOffset(DT_ToolContext& context, const DT_ClipboardForm::Groups& groups);
    // Moves every point by the offset, and gradient fills with them: one
    // moved colour per source colour, shared as the source was.
    static void OffsetPastedStrokes(const GR_Point2d& offset, std::vector<GR_StrokeData*>& strokes,
                                    std::map<GR_Color*, GR_Color*>& moved);
    // Puts each group in a new layer, in the order that keeps the indices of
    // the groups still to come valid. The layers that survive the merge, in
    // insertion order.
    static std::vector<GR_Layer*> InsertArranged(DT_CurrentDrawingAccess& access, CopyMap& copies, Arrange how);
    // Refits every stroke's whole point list.
    static void SmoothCopies(CopyMap& copies);

protected:
    // Tells the pen panels the selection's pen.
    virtual void NotifyPenStyleObservers(DT_ToolContext& context);

    // The selection becomes the objects of the given layers.
    static void SelectNewLayers(DT_VectorToolContext& context, const std::vector<GR_Layer*>& layers);

private:
    // The common end of a re-creating command, run inside its named edit.
    void FinishRecreation(DT_VectorToolContext& context, DT_DrawingSelection& sources,
                          const std::vector<GR_Layer*>& layers);

    const DT_SelectionManipulator& m_manipulator;
    bool m_penStyleEditOpen = false;
};
