#pragma once

#include "Commands/UT_Command.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CGraphicOps;
class SPO_SettingsMgr;
class UT_UndoRedoManager;
class VS_CanvasObjBuilder;
class SP_ToolContext;

// A scene-planning drag: a tool makes one at mouse-down, hands it the target
// of the gesture at every drag event and ends it at mouse-up. While the mouse
// moves the command changes the level directly and tells the observers; at
// the end it puts the level back and runs one ordinary update command with
// the final values through the history, so the drag is one undoable step.
// The interactive command itself is never recorded.
class DC_InteractiveCommand : public UT_Command {
public:
    explicit DC_InteractiveCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveCommand() override;

    // Never run through the history.
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }

    virtual void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level);
    virtual void EndTracking(const SP_ToolContext& context);
    virtual void SetPickedPart(int32_t part);
    // The scene-planning tools' name for SetPickedPart.
    void SetHandleIndex(int32_t index) { SetPickedPart(index); }

    int32_t IsTracking() const { return m_tracking; }
    // Placement of the level selected in scene planning at the current frame.
    void UpdateMatrices();
    const UT_Matrix4& GetPlacementMatrix();
    const UT_Matrix4& GetInversePlacementMatrix();

    // The paint colour of the picking pass, else opaque black.
    static void SetHandleColor(VS_CanvasObjBuilder& builder, const CGraphicOps& viewState);
    // Red in the low byte, then green, blue and alpha.
    static void SetColor(VS_CanvasObjBuilder& builder, uint32_t rgba);

protected:
    int32_t CurrentFrame() const;
    SPO_SettingsMgr* GetSettings() const { return m_settings; }
    CAnimationSetObj* GetDocument() const { return m_document; }
    void SetDocument(CAnimationSetObj* document) { m_document = document; }
    void SetTracking(int32_t tracking) { m_tracking = tracking; }
    // A level-changed record for the level with the change code.
    void BroadcastChange(AS_DopeSheetLevelObj* level, int32_t changeCode) const;
    // Id of the document's current scene; -1 without one.
    int32_t CurrentSceneId(const SP_ToolContext& context) const;
    CAnimationSetObj* DocumentOf(const SP_ToolContext& context) const;
    static UT_UndoRedoManager* HistoryOf(const SP_ToolContext& context);

private:
    UT_Matrix4 m_placement;
    UT_Matrix4 m_inversePlacement;
    int32_t m_matricesValid = 0;
    CAnimationSetObj* m_document = nullptr;
    SPO_SettingsMgr* m_settings;
    int32_t m_tracking = 0;
};
