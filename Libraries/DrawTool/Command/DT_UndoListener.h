#pragma once

#include "Access/DT_CurrentDrawingAccess.h"

#include <memory>
#include <string>

class CMemFile;
class DT_DrawingToolManager;
class DT_VectorDrawingCommand;
class UT_UndoRedoManager;

// Records the layer announcements of one named edit into one drawing
// command, which its destructor hands to the history under the edit's name
// (nothing when nothing was announced).
class DT_UndoListener : public DT_CurrentDrawingAccess::DT_Listener {
public:
    DT_UndoListener(const std::string& name, DT_DrawingToolManager* manager, UT_UndoRedoManager* history);
    DT_UndoListener(const DT_UndoListener&) = delete;
    DT_UndoListener& operator=(const DT_UndoListener&) = delete;
    ~DT_UndoListener() override;

    void OnChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int kind) override;

    const DT_VectorDrawingCommand* GetCommand() const { return m_command.get(); }

private:
    std::string m_name;
    std::unique_ptr<DT_VectorDrawingCommand> m_command;
    std::unique_ptr<CMemFile> m_toolSnapshot;
    DT_DrawingToolManager* m_manager;
    UT_UndoRedoManager* m_history;
};
