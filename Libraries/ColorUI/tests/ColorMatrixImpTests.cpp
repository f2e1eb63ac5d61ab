/*
 * Tests CUI_ColorMatrixImp through its plain entries. The fixture builds a palette of five solid
 * colours named A to E and sets the window-side append hook. It wires the engine object to a
 * RecordingMatrix that keeps the names it receives, and to a shared undo history. The tests check
 * that a palette reaches the view only through that hook, and that each valid move becomes one
 * undoable, redoable step that reports back to the recording palette editor.
 */
#include "Swatches/CUI_ColorMatrixBridge.h"
#include "Swatches/CUI_ColorMatrixImp.h"

#include "Controls/DS_SLTViewBridges.h"

#include "support/RecordingColorViewImp.h"

#include "ColorValues/CUI_ColorValues.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the name of each appended colour, in order, and answers its position in that list as the
// new index.
struct RecordingMatrix : CUI_ColorMatrixBridge {
    std::vector<std::string> names;
    int AddColor(CM_BaseColorObj* color) override
    {
        names.push_back(CUI_ColorMatrixImp_colorName(color));
        return int(names.size()) - 1;
    }
};

class ColorMatrixImp : public ::testing::Test {
protected:
    // The hook must be set before any setPalette call; without it, no colour reaches `matrix`.
    ColorMatrixImp()
    {
        palette = list.AddPalette("Letters", "Plain");
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            // Every colour has the same value, so only the names tell them apart, and Order()
            // shows their positions.
            CM_Color* color = CUI_NewSolidColor(CM_RGBA(1, 2, 3, 255));
            color->SetName(name);
            palette->AddColor(color);
        }
        editor.list = &list;
        // The colours travel only through the plain append.
        ColorMatrix_setAdd([](void* view, CM_BaseColorObj* color) {
            static_cast<CUI_ColorMatrixBridge*>(view)->AddColor(color);
        });
        imp = CUI_ColorMatrixImp_create(&matrix);
        CUI_ColorMatrixImp_setUndoRedoManager(imp, &history);
    }
    ~ColorMatrixImp() override
    {
        CUI_ColorMatrixImp_delete(imp);
        // Clears the process-wide hook so that a later test starts without it.
        ColorMatrix_setAdd(nullptr);
    }

    // Concatenates the names in palette order; the untouched palette gives "ABCDE".
    std::string Order() const
    {
        std::string order;
        for (CM_BaseColorObj* color : palette->GetColors())
            order += color->GetName().c_str();
        return order;
    }

    CM_PaletteList list;
    CM_Palette* palette;
    RecordingMatrix matrix;
    RecordingColorViewImp editor;
    UT_UndoRedoManager history;
    CUI_ColorMatrixImp* imp;
};

} // namespace

TEST_F(ColorMatrixImp, SendsEveryColourOfThePaletteInOrder)
{
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId());
    EXPECT_EQ(matrix.names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // An id the list does not hold appends nothing more and leaves no current palette.
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId() + 1);
    EXPECT_EQ(matrix.names.size(), 5u);
    EXPECT_EQ(imp->GetPalette(), nullptr);
}

// The window side's append is the one road from the colour list to the
// swatch view: without it the palette's colours go nowhere.
TEST_F(ColorMatrixImp, ColoursReachTheViewOnlyThroughThePlainAppend)
{
    ColorMatrix_setAdd(nullptr);
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId());
    EXPECT_TRUE(matrix.names.empty());
    ColorMatrix_setAdd([](void* view, CM_BaseColorObj* color) {
        static_cast<CUI_ColorMatrixBridge*>(view)->AddColor(color);
    });
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId());
    EXPECT_EQ(matrix.names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(ColorMatrixImp, AMoveIsOneUndoableMoveColor)
{
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId());
    struct Case {
        int from, to;
        const char* moved;
        const char* undone;
    };
    // Tracing the first case: removing B from ABCDE leaves ACDE, and inserting at 4 appends it,
    // giving ACDEB. Undo reports "moved <from>" to the editor and redo reports "moved <to>".
    const Case cases[] = {{1, 4, "ACDEB", "moved 1"}, {4, 1, "AEBCD", "moved 4"}, {0, 4, "BCDEA", "moved 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        ASSERT_TRUE(CUI_ColorMatrixImp_move(imp, c.from, c.to, &editor));
        EXPECT_EQ(Order(), c.moved);
        EXPECT_STREQ(history.GetUndoTitle().c_str(), "Move Color");
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Order(), "ABCDE");
        EXPECT_EQ(editor.calls.back(), c.undone);
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(Order(), c.moved);
        EXPECT_EQ(editor.calls.back(), "moved " + std::to_string(c.to));
        // The last undo puts the order back to ABCDE, so each case starts from the same palette.
        ASSERT_TRUE(history.Undo());
    }
}

TEST_F(ColorMatrixImp, MovesOnItselfOrOutsideThePaletteRecordNothing)
{
    CUI_ColorMatrixImp_setPalette(imp, &list, palette->GetId());
    // The cases are an equal pair, negative indexes, and 5. Because `to` counts after the removal,
    // 4 is the last place a colour can go (as in the accepted {1, 4}), and 5 is refused.
    const std::pair<int, int> refused[] = {{2, 2}, {1, -1}, {-1, 1}, {1, 5}, {5, 0}};
    for (const auto& [from, to] : refused)
        EXPECT_FALSE(CUI_ColorMatrixImp_move(imp, from, to, &editor)) << from << " " << to;
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_TRUE(history.IsUndoEmpty());
    // A null engine object answers false, and a null colour has a null name.
    EXPECT_FALSE(CUI_ColorMatrixImp_move(nullptr, 0, 1, &editor));
    EXPECT_EQ(CUI_ColorMatrixImp_colorName(nullptr), nullptr);
}
