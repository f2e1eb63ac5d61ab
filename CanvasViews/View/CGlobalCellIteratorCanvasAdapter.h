#pragma once

#include "View/CCanvasObj.h"

#include <cstdint>

class DT_DrawingToolManager;

// The drawing view's layer of the drawing being edited: the drawing at the
// process's current cell. While the strokes are shown over it, it is drawn
// faded so that the stroke layer stands out.
class CGlobalCellIteratorCanvasAdapter : public CCanvasObj {
public:
    static constexpr float kStrokeWashAmount = 0.85f;

    explicit CGlobalCellIteratorCanvasAdapter(DT_DrawingToolManager* toolManager) : m_toolManager(toolManager) {}
    ~CGlobalCellIteratorCanvasAdapter() override;

    void Draw(CGraphicOps& ops) override;

    void SetShowStrokes(int32_t show) { m_showStrokes = show; }
    int32_t GetShowStrokes() const { return m_showStrokes; }
    DT_DrawingToolManager* GetToolManager() const { return m_toolManager; }

private:
    int32_t m_showStrokes = 0;
    DT_DrawingToolManager* m_toolManager;
};
