#pragma once

// A project of one scene for the drawing tool tests: vector levels whose
// drawings hold real vector drawings, a bitmap level and a sound level, the
// process's current cell pointed into it, and small stroke builders.

#include "DrawingLevelTestSupport.h"
#include "SceneTestSupport.h"

#include "Access/DT_CurrentDrawingAccess.h"

#include "Archive/DB_Archive.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Files/CMemFile.h"
#include "Levels/AS_SoundLevel.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Storage/CGraphicObjFileIO.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

inline GR_StrokeData DT_TestLine(double x0, double y0, double x1, double y1, uint8_t type = 3)
{
    GR_StrokeData data;
    data.path.AddLine(GR_Point2d(x0, y0), GR_Point2d(x1, y1));
    data.lineStyle = GR_LineStyle(type, 5, 1.0);
    return data;
}

// A polyline through the points, one straight segment between each two.
inline GR_StrokeData DT_TestPolyline(const std::vector<GR_Point2d>& points, uint8_t type = 3)
{
    GR_StrokeData data;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        data.path.AddLine(points[i], points[i + 1]);
    data.lineStyle = GR_LineStyle(type, 5, 1.0);
    return data;
}

// The layer's stored bytes.
inline std::string DT_TestLayerBytes(GR_Layer& layer)
{
    CMemFile file(1024);
    {
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        layer.Save(archive);
        archive.DetachFile();
    }
    const uint32_t length = file.GetLength();
    std::string bytes(length, '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// Every layer's stored bytes, bottom first.
inline std::vector<std::string> DT_TestDrawingBytes(GR_VectorDrawingObj& drawing)
{
    std::vector<std::string> layers;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i)
        layers.push_back(DT_TestLayerBytes(*drawing.GetLayer(uint32_t(i))));
    return layers;
}

// The drawing saved to a file and read back as a project open does: the
// reopened drawing's layer bytes, and in `report` what the reading noted.
inline std::vector<std::string> DT_TestReopenedDrawingBytes(const GR_VectorDrawingObj& drawing, GR_LoadReport& report)
{
    char path[] = "/tmp/DrawToolReopenedXXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(CGraphicObjFileIO().Save(UT_String(path), &drawing, nullptr));
    GR_VectorDrawingObj reopened;
    EXPECT_TRUE(CGraphicObjFileIO().Load(UT_String(path), &reopened, nullptr));
    unlink(path);
    report = reopened.GetLoadReport();
    return DT_TestDrawingBytes(reopened);
}

// Remembers every announcement as "kind@index".
class DT_TestRecordingListener : public DT_CurrentDrawingAccess::DT_Listener {
public:
    void OnChange(GR_VectorDrawingObj*, GR_Layer* layer, int kind) override
    {
        layers.push_back(layer);
        kinds.push_back(kind);
    }
    std::vector<GR_Layer*> layers;
    std::vector<int> kinds;
};

// Columns: 0 vector "A A B" (real vector drawings), 1 bitmap, 2 vector "C",
// 3 sound.
class DT_DocumentFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        Graphics_RegisterPersistentTypes();
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        ink = AddVectorLevel("A A B", "Ink");
        AS_BitmapLevelObj* bitmap = AS_CreateBitmapLevel("Paper", scene->NewLevelId());
        bitmap->SetCellDrawing("P", 0);
        scene->AddLevel(bitmap);
        chalk = AddVectorLevel("C", "Chalk");
        scene->AddLevel(AS_CreateSoundLevel(UT_String("Voice"), scene->NewLevelId(), 24));
        CAnimationSetObj::SetCurrent(&set);
        set.SetCurrentScene(scene);
        AS_GetCurrentCell().SetCell(0, 0);
    }

    void TearDown() override { CAnimationSetObj::SetCurrent(nullptr); }

    AS_VectorGraphicLevelObj* AddVectorLevel(const char* picture, const char* name)
    {
        auto level = MakeLevel(picture, name, scene->NewLevelId());
        for (int32_t frame = 0; frame < level->GetCellCount(); ++frame) {
            AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frame);
            if (cell && !cell->IsLoaded())
                cell->SetDrawing(new GR_VectorDrawingObj());
        }
        AS_VectorGraphicLevelObj* raw = level.get();
        scene->AddLevel(level.release());
        return raw;
    }

    GR_VectorDrawingObj* DrawingOf(AS_DrawingLevelObj* level, int32_t frame) const
    {
        return dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawingAt(frame)->GetDrawing());
    }

    UT_UndoRedoManager& History() { return *set.GetCommandHistory(); }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* chalk = nullptr;
};
