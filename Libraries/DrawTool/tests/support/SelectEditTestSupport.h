#pragma once

// The select tool with its edit commands, installed by the standard tool
// factory in a real drawing tool manager over the test project, with layer
// builders and a readable form of a drawing's layer order.

#include "support/DrawingSelectionTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "EditCommands/DT_EditingSelectTool.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Vector/GR_ManipulableObj.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// The standard tools, less one that a test can take away to see how the
// manager and its responder treat a tool the context does not hold.
class DT_TestToolFactory : public DT_StandardToolFactory {
public:
    CDrawTool* CreateTool(int32_t contextKind, int32_t toolId, DT_Selection* selection) override
    {
        if (toolId == withheld)
            return nullptr;
        return DT_StandardToolFactory::CreateTool(contextKind, toolId, selection);
    }
    int32_t withheld = kDT_ToolNone;
};

class DT_SelectEditFixture : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        // The pointer outside the view: pasted objects keep their place.
        view.mouse = POINT{1000, 1000};
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolSelect);
        drawing = DrawingOf(ink, 0);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    DT_VectorToolContext& Context() { return *manager->GetVectorContext(); }
    DT_CurrentDrawingAccess& Access() { return Context().GetDrawingAccess(); }
    DT_DrawingSelection& Selection() { return manager->GetSelection().GetDrawingSelection(); }
    DT_EditingSelectTool* Tool()
    {
        return dynamic_cast<DT_EditingSelectTool*>(manager->LookupTool(DT_ToolContext::kVector, kDT_ToolSelect));
    }

    void GoTo(int32_t frame, int32_t column)
    {
        AS_GetCurrentCell().SetCell(frame, column);
        AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    }

    GR_Layer* AddLayer(const std::vector<GR_StrokeData>& strokes)
    {
        std::vector<GR_StrokeData*> owned;
        for (const GR_StrokeData& s : strokes)
            owned.push_back(new GR_StrokeData(s));
        return Access().AddStrokesAsNewLayer(owned, nullptr);
    }

    void AddToLayer(const GR_StrokeData& data, GR_Layer* layer)
    {
        Access().BeginEdit(1);
        Access().AddStroke(data, layer);
        Access().EndEdit();
    }

    // Layer i holds a marker line of pen 100 + i, which stays where it is,
    // and a line of pen 200 + i, the one the tests select.
    void BuildMarkedLayers(int count)
    {
        for (int i = 0; i < count; ++i)
            AddLayer({DT_TestPenLine(0, 20.0 * i, 10, 20.0 * i, 100 + i),
                      DT_TestPenLine(50, 20.0 * i + 5, 60, 20.0 * i + 5, 200 + i)});
    }

    GR_VectorStroke* StrokeOfPen(uint64_t pen)
    {
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            GR_Layer* layer = drawing->GetLayer(uint32_t(i));
            for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it)
                if ((*it)->data.lineStyle.GetColorId() == pen)
                    return *it;
        }
        return nullptr;
    }

    void SelectPens(const std::vector<uint64_t>& pens)
    {
        Selection().Clear();
        for (uint64_t pen : pens) {
            GR_VectorStroke* stroke = StrokeOfPen(pen);
            ASSERT_NE(stroke, nullptr) << pen;
            GR_StyledStrokeData object(stroke, 0);
            ASSERT_TRUE(Selection().Add(&Access(), &object));
        }
        manager->GetSelection().CacheForClipboard();
    }

    // Bottom first, each layer as its visible pens in ascending order:
    // "100+200 101 ...".
    std::string LayerOrder()
    {
        std::string out;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            GR_Layer* layer = drawing->GetLayer(uint32_t(i));
            std::set<uint64_t> pens;
            for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it)
                if (GR_DrawsLine((*it)->data.lineStyle))
                    pens.insert((*it)->data.lineStyle.GetColorId());
            std::string names;
            for (uint64_t pen : pens)
                names += (names.empty() ? "" : "+") + std::to_string(pen);
            out += (out.empty() ? "" : " ") + (names.empty() ? std::string("-") : names);
        }
        return out;
    }

    RecordingCanvas canvas;
    DT_TestDrawingView view;
    DT_TestToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
    CPenStyle savedPen;
};
