#pragma once

// A project of one scene with two real vector levels and a history, for the
// command tests: the document is compared through its stored bytes.

#include "DrawingLevelTestSupport.h"
#include "SceneTestSupport.h"

#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Drop/DS_CellRange.h"

#include <gtest/gtest.h>

inline size_t FirstDifference(const Bytes& x, const Bytes& y)
{
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
    return i;
}

class CommandFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        // Drawing "2" has content in memory, the others none yet (as when
        // they still sit in their files).
        a = AddDrawingLevel("1 1 2 . 3 3 4", "Pencil");
        b = AddDrawingLevel("5 5 5 6 . 7", "Ink");
        a->GetDrawingAt(2)->SetDrawing(new FxVectorDrawing(42));
        a->SetCellNote(0, "first");
        auto second = NewScene(set.NewSceneId(), "Two");
        second->AddLevel(MakeLevel("1 2", "Chalk", second->NewLevelId()).release());
        set.AddScene(second.release(), -1);
        set.SetCurrentScene(scene);
    }

    AS_VectorGraphicLevelObj* AddDrawingLevel(const char* picture, const char* name)
    {
        const int32_t id = scene->NewLevelId();
        auto level = MakeLevel(picture, name, id);
        AS_VectorGraphicLevelObj* raw = level.get();
        scene->AddLevel(level.release());
        return raw;
    }

    // The exposure sheet's cells: a single current cell, or a range.
    AS_DopeSheetCellIterator Cell(int32_t frame, int32_t level) const
    {
        AS_DopeSheetCellIterator cells(scene, scene->GetDSCompositionOrder());
        cells.SetCell(frame, level);
        return cells;
    }
    AS_DopeSheetCellIterator Range(AS_CellPos start, AS_CellPos end) const
    {
        return AS_DopeSheetCellIterator(scene, scene->GetDSCompositionOrder(), start, end);
    }

    Bytes Saved() const { return SavedBytes(set); }

    static DS_CellRange Options(int32_t mode, int32_t removal)
    {
        DS_CellRange options;
        options.mode = mode;
        options.removal = removal;
        return options;
    }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* a = nullptr;
    AS_VectorGraphicLevelObj* b = nullptr;
    UT_UndoRedoManager& History() { return *set.GetCommandHistory(); }
};
