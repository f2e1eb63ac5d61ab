#pragma once

// The drawing-tool benchmarks' project: one scene with one vector level
// whose first cell holds a grid of short vertical strokes, and the drawing
// tool manager over a bench view of type `View`.

#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <memory>

// `count` short vertical strokes on a grid around the origin, one layer,
// with at least `crossed` columns: a gesture along the row through y = 0
// from x = -200 to 200 crosses `crossed` of them whatever the count.
inline GR_VectorDrawingObj* DrawToolBench_strokeGrid(int count, int crossed)
{
    auto* drawing = new GR_VectorDrawingObj();
    auto* layer = new GR_Layer();
    const int columns = std::max(crossed, int(std::lround(std::sqrt(double(count)))));
    const int rows = count / columns;
    const double step = 20.0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const double x = (j - columns / 2) * step + 5.0;
            const double y = (i - rows / 2) * step;
            GR_StrokeData data;
            data.path.AddLine(GR_Point2d(x, y - 6.0), GR_Point2d(x, y + 6.0));
            data.lineStyle = GR_LineStyle(3, 1, 1.0);
            auto* stroke = new GR_VectorStroke(data, layer);
            stroke->homeLayer = layer;
            layer->AddStroke(stroke);
        }
    }
    drawing->InsertLayer(layer, 0);
    return drawing;
}

template <class View>
struct DrawToolBenchProject {
    DrawToolBenchProject(int strokes, int crossed)
    {
        Graphics_RegisterPersistentTypes();
        auto owned = std::make_unique<CDopeSheetObj>();
        owned->Init(set.NewSceneId(), "Bench", nullptr);
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(UT_String("Ink"), scene->NewLevelId());
        level->SetCellDrawing("1", 0);
        drawing = DrawToolBench_strokeGrid(strokes, crossed);
        level->GetDrawingAt(0)->SetDrawing(drawing);
        scene->AddLevel(level);
        CAnimationSetObj::SetCurrent(&set);
        set.SetCurrentScene(scene);
        AS_GetCurrentCell().SetCell(0, 0);
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
    }
    ~DrawToolBenchProject()
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        CAnimationSetObj::SetCurrent(nullptr);
    }
    DrawToolBenchProject(const DrawToolBenchProject&) = delete;
    DrawToolBenchProject& operator=(const DrawToolBenchProject&) = delete;

    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
    DT_StandardToolFactory factory;
    View view;
    DT_DrawingToolManager* manager = nullptr;
};
