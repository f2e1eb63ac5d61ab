#pragma once

#include "EditCommands/DT_SelectEditCommands.h"
#include "Tools/CSelectTool.h"

// The select tool as the drawing view installs it: the selection gestures,
// and the edit commands that the menus send to it (clipboard, arrange,
// smoothing, pen style, select all, clear and delete).
class DT_EditingSelectTool : public CSelectTool {
public:
    explicit DT_EditingSelectTool(DT_DrawingSelection* selection);
    ~DT_EditingSelectTool() override;

    void ApplyPenStyle(DT_ToolContext& context, const CPenStyle& pen, const OB_PenStyleUpdateData& data) override;
    void CopySelection(DB_Archive& archive) override;
    bool PasteSelection(DB_Archive& archive, DT_ToolContext& context) override;
    void BringToFront(DT_ToolContext& context) override;
    void SendToBack(DT_ToolContext& context) override;
    void BringForward(DT_ToolContext& context) override;
    void SendBackward(DT_ToolContext& context) override;
    void ClearSelection(DT_ToolContext& context) override;
    void SelectAll(DT_ToolContext& context) override;
    void DeleteSelection(DT_ToolContext& context, const char* undoName) override;
    void SmoothSelection(DT_ToolContext& context) override;
    bool SupportsClipboard() override { return true; }
    bool SupportsDelete() override { return true; }

    const DT_SelectEditCommands& GetEditCommands() const { return m_commands; }

private:
    class Commands : public DT_SelectEditCommands {
    public:
        explicit Commands(DT_EditingSelectTool& tool);

    protected:
        void NotifyPenStyleObservers(DT_ToolContext& context) override;

    private:
        DT_EditingSelectTool& m_tool;
    };

    Commands m_commands;
};
