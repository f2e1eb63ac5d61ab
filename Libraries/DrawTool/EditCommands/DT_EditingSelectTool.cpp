/*
 * Routes the select tool's edit commands to a DT_SelectEditCommands member built on the tool's own
 * manipulator. The nested Commands subclass sends pen-style notifications back to the tool.
 * Copying and clearing act on the tool's selection; the other commands work through the tool
 * context.
 */
#include "EditCommands/DT_EditingSelectTool.h"

#include "Selection/DT_DrawingSelection.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"

DT_EditingSelectTool::Commands::Commands(DT_EditingSelectTool& tool)
    : DT_SelectEditCommands(tool.GetManipulator())
    , m_tool(tool)
{
}

void DT_EditingSelectTool::Commands::NotifyPenStyleObservers(DT_ToolContext& context)
{
    // Forwards to the tool so that the tool's observers hear about pen-style changes made by the
    // commands.
    m_tool.NotifyPenStyleObservers(context);
}

DT_EditingSelectTool::DT_EditingSelectTool(DT_DrawingSelection* selection)
    : CSelectTool(selection)
    , m_commands(*this)
{
}

DT_EditingSelectTool::~DT_EditingSelectTool() = default;

void DT_EditingSelectTool::ApplyPenStyle(DT_ToolContext& context, const CPenStyle& pen,
                                         const OB_PenStyleUpdateData& data)
{
    m_commands.ApplyPenStyle(context, pen, data);
}

void DT_EditingSelectTool::CopySelection(DB_Archive& archive)
{
    // Without a selection, nothing is written to the archive.
    if (GetSelection())
        m_commands.CopySelection(*GetSelection(), archive);
}

bool DT_EditingSelectTool::PasteSelection(DB_Archive& archive, DT_ToolContext& context)
{
    return m_commands.PasteSelection(archive, context);
}

void DT_EditingSelectTool::BringToFront(DT_ToolContext& context)
{
    m_commands.ArrangeSelection(context, DT_SelectEditCommands::kBringToFront);
}

void DT_EditingSelectTool::SendToBack(DT_ToolContext& context)
{
    m_commands.ArrangeSelection(context, DT_SelectEditCommands::kSendToBack);
}

void DT_EditingSelectTool::BringForward(DT_ToolContext& context)
{
    m_commands.ArrangeSelection(context, DT_SelectEditCommands::kBringForward);
}

void DT_EditingSelectTool::SendBackward(DT_ToolContext& context)
{
    m_commands.ArrangeSelection(context, DT_SelectEditCommands::kSendBackward);
}

void DT_EditingSelectTool::ClearSelection(DT_ToolContext& context)
{
    // The tool's own selection is emptied first.
    if (GetSelection())
        GetSelection()->Clear();
    // Only a vector context with a selection object re-caches the clipboard copy; other contexts
    // just lose the tool's selection.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(&context); vector && vector->GetSelection())
        vector->GetSelection()->CacheForClipboard();
}

void DT_EditingSelectTool::SelectAll(DT_ToolContext& context) { m_commands.SelectAll(context); }

void DT_EditingSelectTool::DeleteSelection(DT_ToolContext& context, const char* undoName)
{
    m_commands.DeleteSelection(context, undoName);
}

void DT_EditingSelectTool::SmoothSelection(DT_ToolContext& context) { m_commands.SmoothSelection(context); }
