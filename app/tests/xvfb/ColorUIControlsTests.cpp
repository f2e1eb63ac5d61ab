// The colour controls on real windows: the swatch matrix over a real
// palette driven by clicks and synthetic drags, the colour rectangle and
// the gradient editor driven by the mouse, the colour panel on a recording
// client, and the tint and rename dialogs read through what they post.

#include "ColorUI/CUI_ColorCell.h"
#include "ColorUI/CUI_ColorMatrix.h"
#include "ColorUI/CUI_ColorMatrixOwner.h"
#include "ColorUI/CUI_ColorPanel.h"
#include "ColorUI/CUI_ColorPanelController.h"
#include "ColorUI/CUI_ColorPickerInterface.h"
#include "ColorUI/CUI_ColorRectView.h"
#include "ColorUI/CUI_GradientView.h"
#include "ColorUI/CUI_MaxSlider.h"
#include "ColorUI/CUI_RenameController.h"
#include "ColorUI/CUI_TintOffsetController.h"
#include "Shell/Preferences/SharedColorPanel.h"

#include "support/RecordingColorViewImp.h"
#include "support/DragMatrixTestDrag.h"

#include "ColorValues/CM_TintOffsetParam.h"
#include "ColorValues/CUI_ColorValues.h"
#include "Gradient/CUI_GradientViewImp.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "String/UT_String.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- The swatch matrix ---------------------------------------------------

// The palette editor around the matrix, as far as the matrix asks: after
// undo and redo it shows the palette again with the moved colour selected.
class MatrixEditor : public RecordingColorViewImp, public CUI_ColorMatrixOwner {
public:
    // Set by the fixture once the matrix exists; OnColorMoved reloads it.
    CUI_ColorMatrix* matrix = nullptr;
    // Counts the double-click requests to open the colour picker.
    int pickerOpened = 0;

    // After the base class's handling, loads the palette into the matrix again and selects the
    // moved colour at its new index. This is why undo and redo leave the selection on 1 and 4 in
    // the drag test.
    void OnColorMoved(int index, int64_t paletteId) override
    {
        RecordingColorViewImp::OnColorMoved(index, paletteId);
        matrix->setPalette(list, paletteId);
        matrix->setSelection(index);
    }
    // The editor serves as its own colour view implementation; the const cast lets a const owner
    // hand itself out.
    CUI_ColorViewImp* impRef() const override { return const_cast<MatrixEditor*>(this); }
    // No scroll area, so the matrix has nothing to scroll.
    QScrollArea* scrollView() const override { return nullptr; }
    void onShowPickerEdit(CUI_ColorMatrix*) override { ++pickerOpened; }
};

class SwatchMatrix : public ::testing::Test {
protected:
    // The matrix is a child of clip, talks to the editor as its owner, and records moves in
    // history. The editor is linked back to the matrix so that it can reload it after a move.
    void SetUp() override
    {
        palette = list.AddPalette("Letters", "Plain");
        editor.list = &list;
        editor.palette = palette;
        clip.setWindowTitle("Swatches");
        matrix = new CUI_ColorMatrix(&editor, &clip);
        editor.matrix = matrix;
        matrix->setUndoRedoManager(&history);
    }
    // Deleted here, while the editor, history and palette it refers to still exist; otherwise it
    // would go only as clip's child, when clip is destroyed.
    void TearDown() override { delete matrix; }

    void fill(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            // Red is 20 × the count before adding, so A gets 0, B 20 and C 40. The cast to 8 bits
            // wraps it after 12 colours.
            CM_Color* color = CUI_NewSolidColor(CM_RGBA(uint8_t(20 * palette->GetColorCount()), 90, 160, 255));
            color->SetName(name.c_str());
            palette->AddColor(color);
        }
    }
    void show(bool text, QSize clipSize)
    {
        // The clip is sized and shown, and text mode is set, before the palette is loaded, so the
        // matrix lays out for that mode and size.
        clip.resize(clipSize);
        clip.show();
        matrix->showText(text);
        matrix->setPalette(&list, palette->GetId());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clip));
    }
    std::string order() const
    {
        // Palette order as the names in a row, such as "ABCDE".
        std::string names;
        for (CM_BaseColorObj* color : palette->GetColors())
            names += color->GetName().c_str();
        return names;
    }
    // "_" marks an empty slot.
    static std::string name(const CM_BaseColorObj* color) { return color ? color->GetName().c_str() : "_"; }
    QPoint centre(int index) const
    {
        // Places run down each column first: with 3 rows, index 5 is row 2 of column 1.
        const int rows = matrix->numberOfRows();
        return matrix->cellFrame(index % rows, index / rows).center();
    }
    // What each place shows on screen: the colour of the cell widget placed
    // there, "_" for the gap.
    std::string shown() const
    {
        std::string places;
        // For each place, the visible cell widget whose geometry equals that place's frame decides
        // what is shown. The result therefore reflects cells moved aside during a hover, not the
        // palette order.
        for (int place = 0; place < matrix->count(); ++place) {
            const QRect frame = matrix->cellFrame(place % matrix->numberOfRows(), place / matrix->numberOfRows());
            std::string here = "_";
            for (int column = 0; column < matrix->numberOfColumns(); ++column)
                for (int row = 0; row < matrix->numberOfRows(); ++row) {
                    QWidget* cell = matrix->cellAt(row, column);
                    if (cell->isVisible() && cell->geometry() == frame)
                        here = name(matrix->colorAt(matrix->getIndexForCell(cell)));
                }
            places += here;
        }
        return places;
    }
    // Drags the swatch at `from` over `over`, then drops it at `to`,
    // checking what the matrix shows while it hovers.
    void drag(int from, int over, int to, std::string* hovering = nullptr)
    {
        // The body receives the matrix's running QDrag. It enters at `from`, moves over `over`,
        // records what is shown if asked, then moves to `to` and drops there.
        ScriptedDrag script([&](QDrag& running) {
            const QMimeData* data = running.mimeData();
            ASSERT_TRUE(DragEnter(*matrix, data, centre(from)));
            ASSERT_TRUE(DragMove(*matrix, data, centre(over)));
            // The hover record is the places as shown, a space, then the colour at each index,
            // such as "ACDE_ ACDE_".
            if (hovering) {
                *hovering = shown() + " ";
                for (int i = 0; i < matrix->count(); ++i)
                    *hovering += name(matrix->getColorWithIndex(i));
            }
            // For a target at or past rows × columns, the last move stays over `over`; the drop
            // still goes to centre(to).
            DragMove(*matrix, data, to < matrix->numberOfRows() * matrix->numberOfColumns() ? centre(to) : centre(over));
            DragDrop(*matrix, data, centre(to));
        });
        // The press-move-release on the swatch must start exactly one scripted drag.
        PressMoveRelease(*matrix, centre(from), *matrix, centre(from));
        ASSERT_EQ(script.runs, 1);
    }

    CM_PaletteList list;
    CM_Palette* palette = nullptr;
    UT_UndoRedoManager history;
    MatrixEditor editor;
    QWidget clip;
    CUI_ColorMatrix* matrix = nullptr;
};

} // namespace

TEST_F(SwatchMatrix, LaysOutAsListOrGridAtEverySize)
{
    struct Case {
        const char* name;
        bool text;
        int colours;
        QSize clip;
        int rows, columns, width, height;
        int enabledCells;
    };
    // As the table encodes it, a grid with colours has as many 16-pixel rows as fit the clip
    // height (at least one), enough columns for all colours, 17 pixels per column and the clip's
    // height. For example, 7 colours in 48 pixels give 3 rows, 3 columns and a width of 51. An
    // empty grid has no rows or columns. A list is one column as wide as the clip, with 16 pixels
    // per row, and keeps one cell when empty.
    const Case cases[] = {
        {"grid of 10 in 40 pixels", false, 10, {200, 40}, 2, 5, 85, 40, 10},
        {"grid lower than a cell", false, 10, {200, 10}, 1, 10, 170, 10, 10},
        {"grid of 7 in 48 pixels", false, 7, {200, 48}, 3, 3, 51, 48, 7},
        {"empty grid", false, 0, {200, 40}, 0, 0, 0, 40, 0},
        {"list of 3", true, 3, {120, 40}, 3, 1, 120, 48, 3},
        {"empty list", true, 0, {120, 40}, 1, 1, 120, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's palette is shared by all cases, so it is emptied first.
        while (palette->GetColorCount() > 0)
            palette->RemoveColorAt(0);
        std::vector<std::string> names;
        for (int i = 0; i < c.colours; ++i)
            names.push_back(std::string(1, char('A' + i)));
        fill(names);
        show(c.text, c.clip);
        EXPECT_EQ(matrix->numberOfRows(), c.rows);
        EXPECT_EQ(matrix->numberOfColumns(), c.columns);
        EXPECT_EQ(matrix->width(), c.width);
        EXPECT_EQ(matrix->height(), c.height);
        // Counts enabled cell widgets; only cells that hold a colour are enabled, so the empty
        // list's single cell is not counted.
        int enabled = 0;
        for (int column = 0; column < matrix->numberOfColumns(); ++column)
            for (int row = 0; row < matrix->numberOfRows(); ++row)
                enabled += matrix->cellAt(row, column)->isEnabled() ? 1 : 0;
        EXPECT_EQ(enabled, c.enabledCells);
        EXPECT_EQ(matrix->count(), c.colours);
    }
}

TEST_F(SwatchMatrix, DraggingASwatchMovesItAsOneUndoableMoveColor)
{
    fill({"A", "B", "C", "D", "E"});
    show(true, {120, 200});
    std::string hovering;
    // B, at index 1, is dragged over the last place and dropped there.
    drag(1, 4, 4, &hovering);
    // While hovering, B's old place is closed up and the gap moves to the end, both on screen and
    // in the index order.
    EXPECT_EQ(hovering, "ACDE_ ACDE_");
    EXPECT_EQ(order(), "ACDEB");
    EXPECT_EQ(matrix->selection(), 4);
    EXPECT_EQ(shown(), "ACDEB");
    // The whole drag is a single undo step titled "Move Color".
    EXPECT_STREQ(history.GetUndoTitle().c_str(), "Move Color");
    EXPECT_EQ(history.GetUndoCount(), 1u);

    // Undo puts B back at 1, and the editor's OnColorMoved selects it there.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(order(), "ABCDE");
    EXPECT_EQ(matrix->selection(), 1);
    EXPECT_EQ(shown(), "ABCDE");
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(order(), "ACDEB");
    EXPECT_EQ(matrix->selection(), 4);

    // Dragging it back is a second, separate undo step.
    drag(4, 1, 1);
    EXPECT_EQ(order(), "ABCDE");
    EXPECT_EQ(history.GetUndoCount(), 2u);
}

TEST_F(SwatchMatrix, ADropOnItselfOrOnAnEmptyCellRecordsNothing)
{
    fill({"A", "B", "C", "D", "E"});
    // Three rows: places 5 of the second column is empty.
    show(false, {200, 48});
    ASSERT_EQ(matrix->numberOfColumns(), 2);
    // A drop on the dragged swatch itself and a drop on the empty place 5 both leave the order and
    // the history untouched.
    drag(2, 2, 2);
    drag(1, 5, 5);
    EXPECT_EQ(order(), "ABCDE");
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(shown(), "ABCDE");
}

TEST_F(SwatchMatrix, ClicksSelectAndADoubleClickOpensThePicker)
{
    fill({"A", "B", "C"});
    show(true, {120, 100});
    int actions = 0;
    // The action counts the clicks that reach the matrix.
    matrix->setAction([&] { ++actions; });
    QTest::mouseClick(matrix, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(matrix->selection(), 2);
    // A double-click both selects and asks the editor, once, to open the picker.
    QTest::mouseDClick(matrix, Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(matrix->selection(), 1);
    EXPECT_EQ(editor.pickerOpened, 1);
    // Below the last swatch: the action, but no selection.
    matrix->resize(matrix->width(), 100);
    QTest::mouseClick(matrix, Qt::LeftButton, {}, QPoint(10, 90));
    EXPECT_EQ(matrix->selection(), 1);
    // At least three actions over the three gestures; the exact count is not pinned.
    EXPECT_GE(actions, 3);
}

TEST_F(SwatchMatrix, DeletingTheSelectedLastColourSelectsTheNewLast)
{
    struct Case {
        bool text;
        QSize clip;
    };
    // Run once as a list and once as a two-row grid, with the palette emptied between runs.
    for (const Case& c : {Case{true, {120, 200}}, Case{false, {200, 32}}}) {
        SCOPED_TRACE(c.text ? "list" : "grid");
        while (palette->GetColorCount() > 0)
            palette->RemoveColorAt(0);
        fill({"A", "B", "C", "D", "E"});
        show(c.text, c.clip);
        ASSERT_EQ(matrix->setSelection(4), 4);
        // The colour leaves the palette first and the matrix is told afterwards. deleteString
        // returns the removed index and moves the selection back to the new last colour, 3.
        palette->RemoveColorAt(4);
        EXPECT_EQ(matrix->deleteString(4), 4);
        EXPECT_EQ(matrix->selection(), 3);
        // Resizing keeps the selection.
        matrix->setCustomSize();
        EXPECT_EQ(matrix->selection(), 3);
        // Emptying the matrix leaves no selection, which is -1.
        while (matrix->count() > 0)
            matrix->deleteString(0);
        EXPECT_EQ(matrix->selection(), -1);
    }
}

TEST_F(SwatchMatrix, TheGridShowsTranslucencyAndBothGradientKinds)
{
    // Half-transparent red, then a linear and a radial gradient with two markers each, and a plain
    // swatch D, make four 17-pixel cells in one row, starting at x 0, 17, 34 and 51.
    CM_Color* red = CUI_NewSolidColor(CM_RGBA(255, 0, 0, 128));
    red->SetName("half red");
    palette->AddColor(red);
    auto* linear = new CM_Color("linear", CM_Color::kLinear, -1, 0);
    linear->AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 255, 255)));
    linear->AddMarker(CM_GradientData(1.0, CM_RGBA(255, 255, 0, 255)));
    palette->AddColor(linear);
    auto* radial = new CM_Color("radial", CM_Color::kRadial, -1, 0);
    radial->AddMarker(CM_GradientData(0.0, CM_RGBA(255, 255, 255, 255)));
    radial->AddMarker(CM_GradientData(1.0, CM_RGBA(0, 128, 0, 255)));
    palette->AddColor(radial);
    fill({"D"});
    show(false, {200, 16});
    // Selects D, whose frame is checked below.
    matrix->setSelection(3);
    const QImage image = matrix->grab().toImage();
    // The image, enlarged 8 times, is saved under TMPDIR, or under /tmp when TMPDIR is unset or
    // empty, and its path is printed.
    const char* dir = std::getenv("TMPDIR");
    const std::filesystem::path shot = std::filesystem::path(dir && *dir ? dir : "/tmp") / "ColorUI-swatch-grid.png";
    image.scaled(image.size() * 8).save(QString::fromStdString(shot.string()));
    std::cout << "swatch grid screenshot: " << shot.string() << std::endl;
    // Half-transparent red: opaque on top, over the checkerboard below.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 0, 0));
    // Half red over white keeps red at 255 and gives 127 for green and blue; over the darker
    // checker square those two fall to 104.
    EXPECT_EQ(image.pixelColor(1, 13), QColor(255, 127, 127));
    EXPECT_EQ(image.pixelColor(5, 13), QColor(232, 104, 104));
    // Linear: position 0 at the left, towards position 1 on the right (the
    // last column lies under the grid line).
    EXPECT_EQ(image.pixelColor(17, 5), QColor(0, 0, 255));
    EXPECT_GT(image.pixelColor(17 + 15, 5).red(), 230);
    EXPECT_LT(image.pixelColor(17 + 15, 5).blue(), 20);
    // Radial: position 0 at the centre (row 8 of the image, drawn upwards
    // from the bottom edge), towards position 1 in the corners.
    EXPECT_EQ(image.pixelColor(34 + 8, 7), QColor(255, 255, 255));
    EXPECT_LT(image.pixelColor(34, 0).red(), 30);
    EXPECT_GT(image.pixelColor(34, 0).green(), 128);
    // The grid lines and the selected swatch's frames.
    EXPECT_EQ(image.pixelColor(16, 5), QColor(51, 51, 51));
    EXPECT_EQ(image.pixelColor(51, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(52, 1), QColor(Qt::black));
}

// ---- The colour rectangle and the value slider ---------------------------

TEST(ColorRect, ShowsItsColourOnlyWhenVisibleAndGreysWhenDisabled)
{
    CUI_ColorRectView view;
    view.resize(24, 24);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setColor(CM_RGBA(255, 0, 0, 128));
    const QColor background = view.grab().toImage().pixelColor(12, 4);
    // After setColor alone the colour is not drawn; setColorShown(true) makes the view draw it.
    EXPECT_NE(background, QColor(255, 0, 0)) << "not visible yet";
    view.setColorShown(true);
    QImage image = view.grab().toImage();
    // Once shown: a black outer line, a dark grey line inside it, the colour over the top part,
    // and below that the translucent colour over a checkerboard, with the same blends as in the
    // swatch grid.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::darkGray));
    EXPECT_EQ(image.pixelColor(12, 4), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 18), QColor(255, 127, 127));
    EXPECT_EQ(image.pixelColor(5, 18), QColor(232, 104, 104));
    // getColor returns a new CM_RGBA that the caller owns, with the alpha kept.
    std::unique_ptr<CM_RGBA> rgba(view.getColor());
    EXPECT_EQ(*rgba, CM_RGBA(255, 0, 0, 128));
    // When disabled, the frame turns light grey and the colour is no longer drawn.
    view.changeState(false);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::lightGray));
    EXPECT_NE(image.pixelColor(12, 4), QColor(255, 0, 0));

    // Not the owner: replacing the colour leaves the palette's alone.
    std::unique_ptr<CM_Color> kept(CUI_NewSolidColor(CM_RGBA(1, 2, 3, 255)));
    // When the view does not own its base colour, setColor leaves that colour object unchanged.
    view.setOwner(false);
    view.setBaseColor(kept.get());
    view.setColor(CM_RGBA(4, 5, 6, 255));
    EXPECT_EQ(kept->GetColor(), CM_RGBA(1, 2, 3, 255));
    view.setOwner(true);
}

TEST(MaxSlider, PostsMouseUpSliderOncePerRelease)
{
    CUI_MaxSlider slider;
    slider.setRange(0, 100);
    slider.resize(200, 24);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    int posts = 0;
    // Counts the cell's mouse-up notifications. The slider serves as the observer key and is
    // removed at the end.
    NSNotificationCenterRef::defaultCenter().addObserver(&slider, [&](const NSNotification&) { ++posts; },
                                                         CUI_MaxSliderCell::notificationName(), slider.cell());
    // A click at x 150 posts once.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_EQ(posts, 1);
    // The handle is taken to lie at twice the value, since the 200-pixel slider spans the range 0
    // to 100.
    const QPoint handle(slider.value() * 2, 12);
    QTest::mousePress(&slider, Qt::LeftButton, {}, handle);
    // Six moves to the left, each sent straight to the slider while the button is held.
    for (int x = handle.x(); x > handle.x() - 60; x -= 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 12), slider.mapToGlobal(QPointF(x, 12)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&slider, &move);
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(handle.x() - 60, 12));
    // The moves and the release together add one post, so there is one post per release.
    EXPECT_EQ(posts, 2);
    NSNotificationCenterRef::defaultCenter().removeObserver(&slider);
}

// ---- The gradient editor -------------------------------------------------

namespace {

// Counts gradient edits and logs the colour of each marker reported as selected.
struct RecordingPanelController : CUI_ColorPanelControllerAPI {
    int changes = 0;
    std::vector<CM_RGBA> selected;
    void onGradientChange() override { ++changes; }
    void onGradientMarkerChange(CM_RGBA color, uint32_t) override { selected.push_back(color); }
};

class GradientEditorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests map x to position as (x − 6) ÷ 200: x 156 gives 0.75, x 106 gives 0.5, and x 6
        // holds the first marker.
        view.resize(212, 30);
        view.attachInterface(&client);
        view.attachPreview(&preview);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // A two-marker linear gradient, red at 0 and blue at 1, built on the stack.
        CM_Color color("two", CM_Color::kLinear, -1, 0);
        color.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        color.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        view.setGradient(&color);
        view.changeState(true);
    }
    void TearDown() override { view.attachPreview(nullptr); }
    void mouse(QEvent::Type type, QPoint at)
    {
        // A release carries no held buttons; press and move hold the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QApplication::sendEvent(&view, &event);
    }
    // In the band under the strip (the lower third of the view).
    void click(int x)
    {
        mouse(QEvent::MouseButtonPress, {x, 25});
        mouse(QEvent::MouseButtonRelease, {x, 25});
    }
    size_t markers() const { return view.get()->GetMarkers().size(); }
    // The marker whose id the view's imp reports as selected.
    CM_GradientData selectedMarker() const { return view.get()->GetMarker(view.imp()->GetSelectedMarkerId()); }

    RecordingPanelController client;
    CUI_ColorRectView preview;
    CUI_GradientView view;
};

} // namespace

TEST_F(GradientEditorView, KeepsTwoToEightMarkers)
{
    // Eight clicks on the band try to add eight markers. The count stops at eight, so only six
    // edits are reported.
    for (int x : {30, 50, 70, 90, 110, 130, 150, 170})
        click(x);
    EXPECT_EQ(markers(), 8u);
    EXPECT_EQ(client.changes, 6);
    // With two left, none can be dragged out.
    SetUp();
    // Pressing at x 6 takes the first marker. Dragging it to y 45, below the view, would remove
    // it, but two markers is the minimum.
    mouse(QEvent::MouseButtonPress, {6, 25});
    mouse(QEvent::MouseMove, {6, 45});
    mouse(QEvent::MouseButtonRelease, {6, 45});
    EXPECT_EQ(markers(), 2u);
}

TEST_F(GradientEditorView, AMarkerDraggedBelowAndBackReturnsUnderANewIdWithItsColour)
{
    // A click at 106 adds a marker at 0.5 and selects it; setMarkerColor then colours that marker.
    click(106);
    ASSERT_EQ(markers(), 3u);
    view.setMarkerColor(CM_RGBA(0, 200, 0, 255));
    const CM_GradientData before = selectedMarker();
    mouse(QEvent::MouseButtonPress, {106, 25});
    // Below the view the marker is taken out while the button is held. Back on the strip at x 156
    // it returns at 0.75, with a new id and the colour it had.
    mouse(QEvent::MouseMove, {106, 50});
    EXPECT_EQ(markers(), 2u);
    mouse(QEvent::MouseMove, {156, 24});
    mouse(QEvent::MouseButtonRelease, {156, 24});
    ASSERT_EQ(markers(), 3u);
    const CM_GradientData after = selectedMarker();
    EXPECT_NE(after.id, before.id);
    EXPECT_EQ(after.color, CM_RGBA(0, 200, 0, 255));
    EXPECT_DOUBLE_EQ(after.position, 150.0 / 200.0);
    // The preview shows the edited gradient itself.
    EXPECT_EQ(preview.baseColor(), view.get());
}

TEST_F(GradientEditorView, DraggingPastANeighbourReordersAndKeepsTheSelection)
{
    // Markers at 0.25 and 0.75 join the two ends, making four.
    click(56);
    click(156);
    mouse(QEvent::MouseButtonPress, {56, 25});
    const int32_t dragged = view.imp()->GetSelectedMarkerId();
    // The 0.25 marker moves to 0.9, past the 0.75 one. It therefore sorts to index 2 while staying
    // selected, and the client last heard its colour.
    mouse(QEvent::MouseMove, {186, 25});
    mouse(QEvent::MouseButtonRelease, {186, 25});
    EXPECT_EQ(view.imp()->GetSelectedMarkerId(), dragged);
    EXPECT_EQ(view.get()->GetMarkers()[2].id, dragged);
    EXPECT_EQ(client.selected.back(), selectedMarker().color);
}

TEST_F(GradientEditorView, AStripNarrowerThanThirteenPixelsRefusesEdits)
{
    // At 12 pixels wide, a press, move and release on the first marker change nothing.
    view.resize(12, 30);
    QCoreApplication::processEvents();
    mouse(QEvent::MouseButtonPress, {7, 25});
    mouse(QEvent::MouseMove, {9, 25});
    mouse(QEvent::MouseButtonRelease, {9, 25});
    ASSERT_EQ(markers(), 2u);
    EXPECT_EQ(view.get()->GetMarkers()[0].position, 0.0);
    EXPECT_EQ(view.get()->GetMarkers()[1].position, 1.0);
    // The width is restored for the fixture.
    view.resize(212, 30);
}

// ---- The colour panel ----------------------------------------------------

namespace {

struct RecordingPicker : CUI_ColorPickerInterface {
    struct Change {
        int type;
        std::string name;
        std::vector<CM_GradientData> markers;
    };
    std::vector<Change> changes;
    // Accepts gradients, so the panel offers the gradient controls.
    bool supportGradient() const override { return true; }
    // Records the type, name and markers of each colour sent; every change must be a CM_Color.
    void onColorChange(CM_BaseColorObj* color, const char* name) override
    {
        const auto* colour = dynamic_cast<const CM_Color*>(color);
        ASSERT_TRUE(colour);
        changes.push_back({colour->GetGradientType(), name, colour->GetMarkers()});
    }
};

class ColorPanel : public ::testing::Test {
protected:
    // The panel is one shared object across tests; the client is fresh for each test.
    CUI_ColorPanel& panel() { return CUI_ColorPanel::sharedColorPanel(); }
    CUI_ColorPanelController& controller() { return *panel().controller(); }
    // Setting the dialog's current colour is how a pick in the dialog is made here.
    void pick(QColor color) { SharedColorPanel_dialog()->setCurrentColor(color); }
    // Hidden after each test, so the next test opens it anew.
    void TearDown() override { panel().hidePanel(); }

    RecordingPicker client;
};

} // namespace

TEST_F(ColorPanel, OpensOnASolidTranslucentColourWithTheGradientControlsOff)
{
    // A shared panel left by an earlier test must still have a client.
    EXPECT_FALSE(CUI_ColorPanel::isSharedColorPanelExist() && !panel().client());
    std::unique_ptr<CM_Color> colour(CUI_NewSolidColor(CM_RGBA(255, 0, 0, 128)));
    colour->SetName("Half red");
    panel().showWithColor(colour.get(), &client);
    EXPECT_TRUE(CUI_ColorPanel::isSharedColorPanelExist());
    QColorDialog* dialog = SharedColorPanel_dialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SharedColorPanel_accessoryView(), controller().exEditView());
    EXPECT_EQ(dialog->currentColor().alpha(), 128);
    EXPECT_FALSE(controller().typeBox()->isChecked());
    EXPECT_FALSE(controller().directionMatrix()->button(0)->isEnabled());
    EXPECT_FALSE(controller().directionText()->isEnabled());
    EXPECT_EQ(controller().nameField()->text(), "Half red");
    EXPECT_TRUE(client.changes.empty()) << "opening sends nothing";

    // Every step of a drag in the picker reaches the client.
    for (int red : {10, 60, 110}) {
        // Each pick sends at least one solid change carrying the picked colour and the colour's
        // name.
        const size_t before = client.changes.size();
        pick(QColor(red, 20, 30, 255));
        ASSERT_GT(client.changes.size(), before);
        EXPECT_EQ(client.changes.back().type, CM_Color::kSolid);
        EXPECT_EQ(client.changes.back().markers.front().color, CM_RGBA(uint8_t(red), 20, 30, 255));
        EXPECT_EQ(client.changes.back().name, "Half red");
    }
    // The dialog's own colour change, with components the dialog's 8 bits
    // per channel could not hold: 0.5 x 255 truncates to 127.
    controller().onColorChange(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(client.changes.back().markers.front().color, CM_RGBA(255, 127, 0, 255));
    // A new name goes with the next change.
    controller().nameField()->setText("Warm");
    emit controller().nameField()->editingFinished();
    EXPECT_EQ(client.changes.back().name, "Warm");
}

TEST_F(ColorPanel, EditsARadialGradientMarkerByMarker)
{
    CM_Color radial("Sun", CM_Color::kRadial, -1, 0);
    radial.AddMarker(CM_GradientData(0.0, CM_RGBA(200, 100, 0, 255)));
    radial.AddMarker(CM_GradientData(0.5, CM_RGBA(0, 100, 200, 255)));
    radial.AddMarker(CM_GradientData(1.0, CM_RGBA(9, 9, 9, 255)));
    panel().showWithColor(&radial, &client);
    // A radial colour checks the gradient box and enables and checks the second direction button;
    // the dialog shows the first marker's colour.
    EXPECT_TRUE(controller().typeBox()->isChecked());
    EXPECT_TRUE(controller().directionMatrix()->button(1)->isChecked());
    EXPECT_TRUE(controller().directionMatrix()->button(1)->isEnabled());
    EXPECT_EQ(SharedColorPanel_dialog()->currentColor(), QColor(200, 100, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SharedColorPanel_dialog()));
    const char* dir = std::getenv("TMPDIR");
    const std::filesystem::path shot = std::filesystem::path(dir && *dir ? dir : "/tmp") / "ColorUI-colour-panel.png";
    SharedColorPanel_dialog()->grab().save(QString::fromStdString(shot.string()));
    std::cout << "colour panel screenshot: " << shot.string() << std::endl;

    // Selecting the middle marker sends nothing and shows its colour.
    CUI_GradientView* gradient = controller().gradientView();
    // The middle marker's pixel comes from the view's own mapping; the click lands 5 pixels above
    // the view's bottom edge.
    const int middle = gradient->imp()->PixelForPosition(0.5);
    const QPoint at(middle, gradient->height() - 5);
    QTest::mouseClick(gradient, Qt::LeftButton, {}, at);
    EXPECT_TRUE(client.changes.empty());
    EXPECT_EQ(SharedColorPanel_dialog()->currentColor(), QColor(0, 100, 200));

    // A pick now changes only the selected middle marker; the two ends keep their colours.
    pick(QColor(50, 60, 70));
    ASSERT_EQ(client.changes.size(), 1u);
    const auto& markers = client.changes.back().markers;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(client.changes.back().type, CM_Color::kRadial);
    EXPECT_EQ(markers[0].color, CM_RGBA(200, 100, 0, 255));
    EXPECT_EQ(markers[1].color, CM_RGBA(50, 60, 70, 255));
    EXPECT_EQ(markers[2].color, CM_RGBA(9, 9, 9, 255));

    // Clearing the box: a solid colour of the last colour.
    QTest::mouseClick(controller().typeBox(), Qt::LeftButton, {}, QPoint(6, controller().typeBox()->height() / 2));
    EXPECT_EQ(controller().typeBox()->property("tag").toInt(), -106);
    ASSERT_EQ(client.changes.size(), 2u);
    EXPECT_EQ(client.changes.back().type, CM_Color::kSolid);
    EXPECT_EQ(client.changes.back().markers.front().color, CM_RGBA(50, 60, 70, 255));
    EXPECT_FALSE(controller().directionMatrix()->button(1)->isEnabled());
}

TEST_F(ColorPanel, NothingReachesTheClientAfterThePreferencesTakeTheDialog)
{
    std::unique_ptr<CM_Color> colour(CUI_NewSolidColor(CM_RGBA(1, 2, 3, 255)));
    panel().showWithColor(colour.get(), &client);
    pick(QColor(10, 10, 10));
    ASSERT_EQ(client.changes.size(), 1u);
    // What the preferences' colour well does when it takes the dialog.
    SharedColorPanel_setOwner(nullptr);
    pick(QColor(90, 90, 90));
    pick(QColor(80, 80, 80));
    EXPECT_EQ(client.changes.size(), 1u);
    // Once detached, the dialog no longer carries the panel's accessory view.
    EXPECT_EQ(SharedColorPanel_accessoryView(), nullptr);

    // Opened again, then closed by the user: detached as well.
    panel().showWithColor(colour.get(), &client);
    // Closing the dialog detaches the client as well.
    SharedColorPanel_dialog()->close();
    pick(QColor(70, 70, 70));
    EXPECT_EQ(client.changes.size(), 1u);
}

// ---- The tint and rename dialogs -----------------------------------------

namespace {

// One posted notification. The blend fields are filled only when the post carries an "rgba" entry,
// and param only otherwise; percent stays -1 for offset posts.
struct PostedTint {
    bool apply = false;
    int64_t originalPalette = 0;
    bool blend = false;
    CM_RGBA rgba;
    int64_t percent = -1;
    CM_TintOffsetParam param;
};

class TintDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        palette = list.AddPalette("Skin", "Day");
        palette->AddColor(CUI_NewSolidColor(CM_RGBA(1, 2, 3, 255)));
        // Both notification names are observed with this fixture as the key, so TearDown removes
        // both at once.
        for (const char* name : {"TintOffsetNotification", "TintBlendNotification"})
            NSNotificationCenterRef::defaultCenter().addObserver(this, [this](const NSNotification& n) { record(n); },
                                                                 name);
    }
    void TearDown() override { NSNotificationCenterRef::defaultCenter().removeObserver(this); }
    void record(const NSNotification& n)
    {
        PostedTint posted;
        // Every post is expected to carry applychange and originalpal.
        posted.apply = *n.userInfo.at("applychange").AsBoolean();
        posted.originalPalette = *n.userInfo.at("originalpal").AsInteger();
        if (auto rgba = n.userInfo.find("rgba"); rgba != n.userInfo.end()) {
            posted.blend = true;
            // Read while the notification is delivered, as the palette
            // editor reads it.
            posted.rgba = *reinterpret_cast<const CM_RGBA*>(intptr_t(*rgba->second.AsInteger()));
            posted.percent = *n.userInfo.at("percent").AsInteger();
        } else {
            // Offset posts carry the parameter block as raw bytes; the size must match the struct
            // before the bytes are copied.
            const auto* bytes = n.userInfo.at("tintoffsetparam").AsData();
            EXPECT_EQ(bytes->size(), sizeof(CM_TintOffsetParam));
            std::memcpy(&posted.param, bytes->data(), sizeof posted.param);
        }
        posts.push_back(posted);
    }

    CM_PaletteList list;
    CM_Palette* palette = nullptr;
    std::vector<PostedTint> posts;
};

} // namespace

TEST_F(TintDialog, TheOffsetDialogPostsEachChangeAndTheNeutralRecordOnCancel)
{
    auto dialog = CUI_TintOffsetController::newWithNotificationName("TintOffsetNotification", 0, palette);
    EXPECT_TRUE(posts.empty()) << "nothing on opening";
    EXPECT_EQ(dialog->windowTitle().toStdString(), UT_String::Localized("CUI_TintOffset", "ColorUI").c_str());
    // The dialog keeps a separate saved palette with the same first colour.
    ASSERT_NE(dialog->savedPalette(), palette);
    EXPECT_EQ(dialog->savedPalette()->GetColorAt(0)->GetColor(), CM_RGBA(1, 2, 3, 255));
    // Offset ranges: colour offsets go down to -255, hue down to -360, and the percentage up to
    // 100.
    EXPECT_EQ(dialog->slider("red")->minimum(), -255);
    EXPECT_EQ(dialog->field("h")->minimum(), -360);
    EXPECT_EQ(dialog->slider("per")->maximum(), 100);

    // Moving the red slider updates its field and posts one preview: not applied, tied to the
    // saved palette's address, RGB model 0, offset (40, 0, 0), alpha 0 and scale 1.
    dialog->slider("red")->setValue(40);
    EXPECT_EQ(dialog->field("red")->value(), 40);
    ASSERT_EQ(posts.size(), 1u);
    const CM_TintOffsetParam& p = posts.back().param;
    EXPECT_FALSE(posts.back().apply);
    EXPECT_EQ(posts.back().originalPalette, int64_t(intptr_t(dialog->savedPalette())));
    EXPECT_EQ(p.model, 0);
    EXPECT_EQ(p.colorOffset.rgb.red, 40);
    EXPECT_EQ(p.colorOffset.rgb.green, 0);
    EXPECT_EQ(p.colorOffset.rgb.blue, 0);
    EXPECT_EQ(p.alpha, 0);
    EXPECT_FLOAT_EQ(p.scale, 1.0f);

    // To HSV after the alpha changed: alpha and percentage back, one
    // preview with model 1.
    dialog->slider("alpha")->setValue(30);
    posts.clear();
    dialog->colorMode()->button(1)->click();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.back().param.model, 1);
    EXPECT_EQ(posts.back().param.alpha, 0);
    // The red slider keeps its 40 through the switch to HSV.
    EXPECT_EQ(dialog->slider("red")->value(), 40);

    posts.clear();
    // resetContent posts nothing. Cancelling then posts one neutral record (model 0, zero offsets
    // and alpha, scale 1) and leaves the result at kCancel.
    dialog->resetContent();
    EXPECT_TRUE(posts.empty());
    dialog->onCancel();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_FALSE(posts.back().apply);
    EXPECT_EQ(posts.back().param.model, 0);
    EXPECT_EQ(posts.back().param.alpha, 0);
    EXPECT_FLOAT_EQ(posts.back().param.scale, 1.0f);
    EXPECT_EQ(posts.back().param.colorOffset.rgb.red, 0);
    EXPECT_EQ(dialog->result(), DialogController::kCancel);
}

TEST_F(TintDialog, TheBlendDialogPreviewsAHalfBlendAtOnceAndBlendsWithAnHsvColour)
{
    // The blend dialog previews at once: opaque black at 50 percent, not applied.
    auto dialog = CUI_TintOffsetController::newWithNotificationName("TintBlendNotification", 1, palette);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].blend);
    EXPECT_FALSE(posts[0].apply);
    EXPECT_EQ(posts[0].rgba, CM_RGBA(0, 0, 0, 255));
    EXPECT_EQ(posts[0].percent, 50);
    // Blend sliders start at 0 rather than at -255.
    EXPECT_EQ(dialog->slider("red")->minimum(), 0);

    // In HSV, hue 120 with full saturation and value gives pure green, both in the last post and
    // in the colour view.
    dialog->colorMode()->button(1)->click();
    dialog->slider("h")->setValue(120);
    dialog->slider("s")->setValue(100);
    dialog->slider("v")->setValue(100);
    EXPECT_EQ(posts.back().rgba, CM_RGBA(0, 255, 0, 255));
    std::unique_ptr<CM_RGBA> shown(dialog->colorView()->getColor());
    EXPECT_EQ(*shown, CM_RGBA(0, 255, 0, 255));

    // OK posts the green with apply set; a later cancel posts black at zero percent.
    dialog->onOK();
    EXPECT_TRUE(posts.back().apply);
    EXPECT_EQ(posts.back().rgba, CM_RGBA(0, 255, 0, 255));
    posts.clear();
    dialog->onCancel();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.back().percent, 0);
    EXPECT_EQ(posts.back().rgba, CM_RGBA(0, 0, 0, 255));
}

TEST(RenameDialog, ChecksTheNewNameAgainstTheOthers)
{
    CM_PaletteList list;
    // Three palettes named Skin, Hair and "skin tones", all with the Day flavour, plus a Night
    // flavour on Skin.
    CM_Palette* skin = list.AddPalette("Skin", "Day");
    list.AddPalette("Hair", "Day");
    list.AddPalette("skin tones", "Day");
    skin->AddFlavour("Night");
    RecordingColorViewImp editor;
    editor.list = &list;
    editor.palette = skin;
    std::vector<std::string> alerts;
    // Alerts are answered with 1 and their titles kept; the previous presenter is put back at the
    // end.
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&](const MessagePanelRequest& request) {
        alerts.push_back(request.title);
        return 1;
    });
    const std::string emptyTitle = UT_String::Localized("CUI_RenameEmptyAlertTitle", "ColorUI").c_str();
    const std::string inUseTitle = UT_String::Localized("CUI_RenameAlertTitle", "ColorUI").c_str();
    struct Case {
        const char* name;
        bool palette;
        const char* old;
        const char* typed;
        bool accepted;
        std::string alert;
        const char* fieldAfter;
        size_t asked;
    };
    // An empty name is refused without asking the editor, and the field gets the old name back.
    // The unchanged name passes without asking. Every other name asks the editor once. Names
    // compare case-insensitively against the other palettes, so "Skin" is taken for "skin tones"
    // while "SKIN" is free for Skin itself. Flavours are checked against flavours, and a refused
    // name stays in the field.
    const Case cases[] = {
        {"empty", true, "Skin", "", false, emptyTitle, "Skin", 0},
        {"own name", true, "Skin", "Skin", true, "", "Skin", 0},
        {"another palette's", true, "Skin", "Hair", false, inUseTitle, "Hair", 1},
        {"new", true, "Skin", "Faces", true, "", "Faces", 1},
        {"case only, free", true, "Skin", "SKIN", true, "", "SKIN", 1},
        {"case only, taken", true, "skin tones", "Skin", false, inUseTitle, "Skin", 1},
        {"another flavour's", false, "Day", "Night", false, inUseTitle, "Night", 1},
        {"flavour, new", false, "Day", "Dawn", true, "", "Dawn", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        editor.asked.clear();
        auto dialog = CUI_RenameController::newWithName(c.old, c.palette, &editor);
        // The result starts at 0, so a refused OK leaves it at something other than kOK.
        dialog->setResult(0);
        dialog->nameField()->setText(c.typed);
        dialog->onOK();
        EXPECT_EQ(dialog->result() == DialogController::kOK, c.accepted);
        EXPECT_EQ(alerts.empty() ? std::string() : alerts.front(), c.alert);
        EXPECT_EQ(dialog->nameField()->text().toStdString(), c.fieldAfter);
        EXPECT_EQ(editor.asked.size(), c.asked);
    }
    MessagePanel_SetPresenter(previous);
}
