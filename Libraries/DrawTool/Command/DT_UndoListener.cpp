/*
 * Collects the drawing changes announced during one named edit into a single
 * DT_VectorDrawingCommand, and hands that command to the undo history when the listener is
 * destroyed.
 */
#include "Command/DT_UndoListener.h"

#include "Command/DT_VectorDrawingCommand.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Files/CMemFile.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Shell/UT_ShellHooks.h"

DT_UndoListener::DT_UndoListener(const std::string& name, DT_DrawingToolManager* manager,
                                 UT_UndoRedoManager* history)
    : m_name(name), m_toolSnapshot(DT_VectorDrawingCommand::TakeToolSnapshot(manager)), m_manager(manager),
      m_history(history)
{
}

DT_UndoListener::~DT_UndoListener()
{
    // AddChange can cancel records, so a command may exist yet hold nothing; an empty command is
    // then dropped.
    if (m_command && !m_command->GetChanges().empty() && m_history)
        m_history->AddUndo(std::move(m_command), m_name.c_str());
}

void DT_UndoListener::OnChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int kind)
{
    // The command is made on the first announcement, taking the tool snapshot saved at
    // construction and the current scene id, or -1 if there is none.
    if (!m_command) {
        CAnimationSetObj* set = gCurrentAnimationSet;
        CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
        m_command = std::make_unique<DT_VectorDrawingCommand>(std::move(m_toolSnapshot), set,
                                                              scene ? scene->GetSceneId() : -1);
    }
    // Announced kinds are passed on one higher: 0 becomes kAdded, 1 becomes kRemoved, 2 becomes
    // kChanged.
    m_command->AddChange(drawing, layer, kind + 1);
}
