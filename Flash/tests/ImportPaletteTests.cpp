// The palette an import collects its colours in.

#include "Import/IM_ColorPalette.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportPalette, ColoursOnceEachAndOneUndoableAddition)
{
    // Redo reads the palette back from its snapshot.
    Graphics_RegisterPersistentTypes();
    CM_PaletteList list;
    UT_UndoRedoManager history;
    const size_t before = list.GetPaletteCount();
    CM_Color* black = nullptr;
    {
        IM_ColorPalette palette("Imported", &list, &history);
        black = palette.AddColor(CM_RGBA(0, 0, 0, 255));
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(palette.AddColor(CM_RGBA(0, 0, 0, 255)), black);
        EXPECT_NE(palette.AddColor(CM_RGBA(0, 0, 0, 254)), black);
        EXPECT_EQ(palette.GetPalette()->GetColorCount(), 2u);
        // The strokes' colour id resolves while the import runs.
        EXPECT_EQ(list.FindColor(static_cast<uint64_t>(black->GetId())), black);

        history.BeginGroup();
        ASSERT_TRUE(palette.AddPaletteToProject("Import"));
        EXPECT_FALSE(palette.AddPaletteToProject("Import"));
        history.EndGroup("Import");
    }
    ASSERT_EQ(list.GetPaletteCount(), before + 1);
    EXPECT_EQ(history.GetUndoCount(), 1u);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(list.GetPaletteCount(), before);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(list.GetPaletteCount(), before + 1);

    // A palette never added goes with its builder, colours and all.
    {
        IM_ColorPalette unused("Unused", &list, &history);
        unused.AddColor(CM_RGBA(1, 2, 3, 255));
    }
    EXPECT_EQ(list.GetPaletteCount(), before + 1);
}

} // namespace
