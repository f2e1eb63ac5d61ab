// A movie of a few hundred bytes whose one shape crosses itself thousands of
// times close to one point: a star polygon of 101 points, every edge running
// nearly through its centre. Its import must not hold the program for long
// (it took 15 s when the merge's cost grew with the square of the crossings).

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Movie/flaMovie.h"
#include "MovieImport/FL_FlashImport.h"
#include "Project/CAnimationSetObj.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes the movie of one frame showing the star in a hairline, through our
// own writer; answers the file's size.
uintmax_t FlashImportDenseWriteStar(const std::string& path, int points)
{
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    movie.SetFrameRate(12);
    movie.SetSize(550, 400);
    auto* shape = new flaShape;
    auto* line = new flaStyle;
    line->SetColor(0, 0, 0, 255);
    line->SetWidth(0.0f);
    auto* star = new flaPath;
    const int step = points / 2;
    for (int k = 0; k <= points; ++k) {
        const double angle = double(k % points) * step * 2.0 * M_PI / points;
        star->AddPoint(float(0.5 + 0.3 * std::cos(angle)), float(0.36 + 0.3 * std::sin(angle)));
    }
    auto* style = new flaPathStyle;
    style->SetKind(flaPathStyle::kPolyline);
    style->SetLine(line);
    shape->AddPath(star, style);
    movie.AddShape(shape);
    flaPlacement placement;
    placement.SetDepth(1);
    movie.AddFrames(1);
    movie.PlaceShapeAt(shape, &placement, 0);
    EXPECT_TRUE(movie.Write(path.c_str()));
    return std::filesystem::file_size(path);
}

TEST(FlashImportDense, AStarOfAHundredAndOnePointsCrossingNearItsCentreImportsWithinASecond)
{
    Graphics_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    std::vector<std::string> alerts;
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& r) {
        alerts.push_back(r.message);
        return 1;
    });
    CAnimationSetObj* const current = CAnimationSetObj_GetCurrent();
    CAnimationSetObj target;
    target.InitNewSet();
    CAnimationSetObj::SetCurrent(&target);

    const std::string path = "/tmp/FlashImportDenseStar" + std::to_string(getpid()) + ".swf";
    const uintmax_t size = FlashImportDenseWriteStar(path, 101);
    EXPECT_LT(size, 600u);

    const auto start = std::chrono::steady_clock::now();
    const bool imported = FL_FlashImport_ImportFromMenu(&target, UT_String(path.c_str()), UT_String("star.swf"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path.c_str());
    EXPECT_TRUE(imported);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(target.GetCommandHistory()->GetUndoTitle().str(), "Import Flash movie");
    EXPECT_LT(seconds, 1.0) << "a " << size << "-byte movie";

    // The star came in cut at its crossings: one drawing of thousands of
    // strokes.
    size_t strokes = 0;
    CDopeSheetObj* scene = target.GetCurrentScene();
    for (int i = 0; scene && i < scene->GetLevelCount(); ++i) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i));
        AS_DopeSheetDrawingObj* cell = level ? level->GetDrawingAt(0) : nullptr;
        auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
        for (size_t l = 0; drawing && l < drawing->GetLayerCount(); ++l)
            strokes += drawing->GetLayer(uint32_t(l))->GetStrokeCount();
    }
    EXPECT_GT(strokes, 4949u);

    CAnimationSetObj::SetCurrent(current);
    MessagePanel_SetPresenter(previous);
}

} // namespace
