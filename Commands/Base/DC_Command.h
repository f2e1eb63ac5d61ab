#pragma once

#include "Commands/UT_Command.h"
#include "Commands/UT_CommandContext.h"

#include <cstdint>

class AS_CellIterator;
class AS_DopeSheetNotifProxy;
class CAnimationSetObj;
class CDopeSheetObj;

// An edit of the exposure sheet: the project it changes, whether it tells the
// observers, and the mode and scene it was made in, which undo and redo put
// back before they run it. Inverses carry the same three.
class DC_Command : public UT_Command {
public:
    DC_Command(CAnimationSetObj* animationSet, int32_t notify, int32_t scenePlanning, const int32_t& sceneId);
    ~DC_Command() override;

    void ActivateContext() override;

    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    int32_t GetNotify() const { return m_notify; }
    const UT_CommandContext& GetContext() const { return m_context; }
    int32_t IsScenePlanning() const { return m_context.IsScenePlanning(); }
    int32_t GetSceneId() const { return m_context.GetSceneID(); }

    // Points the iterator at the context's scene as it is now (a deleted and
    // restored scene is a new object) and at its scene-planning order in
    // scene-planning mode, else its exposure-sheet order; the cell and a
    // chosen range stay. The iterator is left pointing at nothing when the
    // scene is gone.
    void RebindCellIterator(AS_CellIterator& cells) const;
    // The same with the exposure-sheet order whatever the mode.
    void RebindToSheetOrder(AS_CellIterator& cells) const;

protected:
    CDopeSheetObj* GetContextScene() const;
    // Null when the project has none or the command is silent.
    AS_DopeSheetNotifProxy* Notifier() const;
    AS_DopeSheetNotifProxy* NotifierAlways() const;

private:
    void Rebind(AS_CellIterator& cells, bool sheetOrder) const;

    CAnimationSetObj* m_animationSet;
    int32_t m_notify;
    UT_CommandContext m_context;
    // The exposure sheet shows in both modes: an edit of its order made in
    // scene planning is undone and redone there.
    bool m_madeInScenePlanning;
};
