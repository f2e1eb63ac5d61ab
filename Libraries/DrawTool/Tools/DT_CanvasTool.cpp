/*
 * Holds the helpers the view tools share. They draw a preview frame with the tool's overlay on
 * top, notify the drawing view of a change, drop the scaled canvas objects of the view's canvas
 * and invalidate the layers. Each helper does nothing when the context has no canvas object list,
 * and the notifier does nothing without a manager or view.
 */
#include "Tools/DT_CanvasTool.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tool/DT_DrawingView.h"
#include "Tool/DT_ToolContext.h"

#include "Cache/VS_CanvasObjManager.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

namespace {

// Made on the stack for one frame: draws the tool's overlay after the
// view's layers.
class DT_CanvasToolClosure : public CCanvasObj {
public:
    explicit DT_CanvasToolClosure(DT_CanvasTool& tool) : m_tool(tool) {}
    void Draw(CGraphicOps& ops) override { m_tool.DrawCanvasFeedback(ops); }

private:
    DT_CanvasTool& m_tool;
};

} // namespace

void DT_CanvasTool::DrawThroughClosure(DT_ToolContext& context, CGraphicOps& ops)
{
    CCanvasObjList* list = context.GetCanvasObjects();
    if (!list)
        return;
    // The closure lives only for this call, and DrawCanvasFeedback receives the same ops passed
    // in, such as a tool's preview copy.
    DT_CanvasToolClosure closure(*this);
    list->DrawWithExtra(ops, &closure);
}

void DT_CanvasTool::NotifyViewChanged(DT_ToolContext& context)
{
    DT_DrawingToolManager* manager = context.GetManager();
    if (DT_DrawingView* view = manager ? manager->GetView() : nullptr)
        view->NotifyViewChanged();
}

void DT_CanvasTool::DropScaledCache(DT_ToolContext& context)
{
    if (CCanvasObjList* list = context.GetCanvasObjects())
        VS_CanvasObjManager::Instance().RemoveScaledForCanvas(list->GetCanvas());
}

void DT_CanvasTool::InvalidateLayers(DT_ToolContext& context)
{
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}
