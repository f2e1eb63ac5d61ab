// The colour inspector on real windows: the pen page, its sizes typed into
// its fields and dragged on its sliders and its preset list; the palette
// page, its swatches, buttons and commands menu; and the undo steps they
// leave in the project's history.

#include "ColorUI/CPenStyleEditorView.h"
#include "ColorUI/CUI_ColorMatrix.h"
#include "ColorUI/CUI_ColorView.h"
#include "ColorUI/CUI_MaxSlider.h"
#include "ColorUI/InspectorController.h"
#include "ColorUI/PenSizeMatrix.h"

#include "support/RecordingPenObserver.h"

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "Color/CM_BaseColorObj.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Objects/NSObjectRef.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Pens/PenSizeMatrixImp.h"
#include "Project/CAnimationSetObj.h"
#include "Responder/NSApplicationRef.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/ShellDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// Each pen-page test starts from a fresh project with the default pen presets, an editor view
// shown on screen and preset 2 selected. The process-wide current pen is cleared both before and
// after, so one test's edits cannot carry into the next through that singleton.
class PenPage : public ::testing::Test {
protected:
    // Declared before view, so even without TearDown the language destroys the view before the
    // project whose pointer it was given.
    CAnimationSetObj set;
    std::unique_ptr<CPenStyleEditorView> view;

    void SetUp() override
    {
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
        set.CreateDefaultPenStyles();
        view = std::make_unique<CPenStyleEditorView>();
        view->resize(360, 320);
        view->show();
        // A fatal failure here skips the test body, so fields and sliders are only driven once the
        // window is really exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The document is attached before preset 2 is selected. penSelChanged is then called
        // directly so the view acts on that selection; the tests below rely on preset 2's starting
        // values of minimum 1, maximum 12 and smoothing 2.
        view->setWorkingDoc(&set);
        view->penSizeMatrix()->setSelection(2);
        view->penSelChanged();
    }
    void TearDown() override
    {
        // The view goes first, before the shared pen is cleared and before the fixture's project
        // is destroyed.
        view.reset();
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
    }

    UT_UndoRedoManager& history() { return *set.GetCommandHistory(); }
    CPenStyleList& presets() { return *set.GetPenStyleList(); }
    static CPenStyle& current() { return GR_PenStyleObservable::Instance().currentPen; }

    // Selecting all first makes the typed keys replace the field's text rather than append to it;
    // Return then commits the value.
    static void type(QLineEdit* field, const char* text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

}

// The rows run in order, and each one starts from the state the previous row left. Worked values:
// "-5" in the minimum clamps to 1, which is already shown, so no step. "1000" clamps to 999.
// Smoothing "15" clamps to 10 and "-1" to 0. "50" in the minimum while the maximum is 12 raises
// both to 50. "20" in the maximum then lowers both to 20, and typing "20" again records nothing.
TEST_F(PenPage, TypedSizesAreClampedAndKeepMinimumAtMostMaximum)
{
    struct Case {
        int field; // 0 min, 1 max, 2 smoothing
        const char* typed;
        int minSize, maxSize, smooth;
        bool step; // typing the value already shown records nothing
    };
    const Case cases[] = {
        {0, "0", 1, 12, 2, true},      {0, "-5", 1, 12, 2, false},   {1, "1000", 1, 999, 2, true},
        {2, "15", 1, 999, 10, true},   {2, "-1", 1, 999, 0, true},   {1, "12", 1, 12, 0, true},
        {0, "50", 50, 50, 0, true},    {1, "20", 20, 20, 0, true},   {1, "20", 20, 20, 0, false},
    };
    QLineEdit* fields[] = {view->editMin(), view->editMax(), view->editSmooth()};
    // Steps are counted relative to whatever history SetUp left, and each row adds at most one.
    size_t steps = history().GetUndoCount();
    for (const Case& c : cases) {
        type(fields[c.field], c.typed);
        EXPECT_EQ(current().minSize, c.minSize) << c.typed;
        EXPECT_EQ(current().maxSize, c.maxSize) << c.typed;
        EXPECT_EQ(current().smooth, c.smooth) << c.typed;
        // The preset in the list must follow the edit too, not only the shared current pen.
        EXPECT_EQ(presets().GetPen(2)->maxSize, c.maxSize) << c.typed;
        // The field itself must show the clamped value, not the text that was typed.
        const int shown[] = {c.minSize, c.maxSize, c.smooth};
        EXPECT_EQ(fields[c.field]->text().toInt(), shown[c.field]) << c.typed;
        steps += c.step ? 1 : 0;
        EXPECT_EQ(history().GetUndoCount(), steps) << c.typed;
    }
}

TEST_F(PenPage, AMaximumSliderDragIsOneEditPenStep)
{
    // The drag below starts from preset 2's maximum of 12 and sets the slider through 28 values,
    // 13 to 40.
    ASSERT_EQ(current().maxSize, 12);
    for (int v = 13; v <= 40; ++v)
        view->sliderMax()->setValue(v);
    // The release through the slider's cell ends the drag. The step count is checked only after
    // it, and the whole drag must leave exactly one step, so SetUp has left the history empty.
    view->sliderMax()->cell()->mouseWentUp();
    EXPECT_EQ(history().GetUndoCount(), 1u);
    EXPECT_EQ(history().GetUndoTitle().str(), "Edit Pen");
    EXPECT_EQ(current().maxSize, 40);
    EXPECT_EQ(presets().GetPen(2)->maxSize, 40);
    EXPECT_EQ(view->editMax()->text(), "40");

    // Undo must restore the pen, the stored preset and the field together, and must keep preset 2
    // selected.
    ASSERT_TRUE(history().Undo());
    EXPECT_EQ(current().maxSize, 12);
    EXPECT_EQ(presets().GetPen(2)->maxSize, 12);
    EXPECT_EQ(view->editMax()->text(), "12");
    EXPECT_EQ(view->penSizeMatrix()->selection(), 2);
}

TEST_F(PenPage, WidthOnlyModeMakesNoStepsAndShowsTheMultiplier)
{
    // This notification puts the view in the mode the test exercises: the minimum field is
    // disabled and the preset selection is cleared to -1. Notifying again with extra set to 1
    // leaves the mode.
    OB_PenStyleUpdateData mode;
    mode.kind = 4;
    mode.extra = 0;
    GR_PenStyleObservable::Instance().Notify(mode);
    EXPECT_FALSE(view->editMin()->isEnabled());
    EXPECT_TRUE(view->editMax()->isEnabled());
    EXPECT_EQ(view->penSizeMatrix()->selection(), -1);
    type(view->editMax(), "250");
    for (int v = 30; v <= 60; ++v)
        view->sliderMax()->setValue(v);
    view->sliderMax()->cell()->mouseWentUp();
    // In this mode edits reach only the shared pen: the slider's 60 is kept while preset 2 stays
    // at 12, and no undo step is made.
    EXPECT_TRUE(history().IsUndoEmpty());
    EXPECT_EQ(current().maxSize, 60);
    EXPECT_EQ(presets().GetPen(2)->maxSize, 12);
    type(view->editMax(), "300");
    // With 300 typed, the size reference shows the multiplier "3x".
    EXPECT_EQ(view->sizeReference()->text(), "3x");

    mode.extra = 1;
    GR_PenStyleObservable::Instance().Notify(mode);
    // Leaving the mode reselects preset 2, restores its maximum of 12 and blanks the multiplier.
    EXPECT_EQ(view->penSizeMatrix()->selection(), 2);
    EXPECT_EQ(current().maxSize, 12);
    EXPECT_EQ(view->sizeReference()->text(), "");
}

TEST_F(PenPage, PresetsAreAddedRenamedInPlaceAndDeletedAtTheirPlace)
{
    PenSizeMatrix* list = view->penSizeMatrix();
    // Starting from five presets, adding one appends it at index 5, selects it and records "New
    // Pen".
    view->addPenSize();
    ASSERT_EQ(presets().GetCount(), 6u);
    EXPECT_EQ(list->selection(), 5);
    EXPECT_EQ(history().GetUndoTitle().str(), "New Pen");

    // Rename the new preset, in place, to the name of preset 2: equal presets.
    const std::string twin = presets().GetPen(2)->name.str();
    // The name cell of row 5 is found from that row's band, which starts at 5 × kCellHeight and
    // spans the list's width.
    const QRect nameCell = PenSizeMatrix::rectFor(PenSizeMatrix::kName,
                                                  QRect(0, 5 * PenSizeMatrix::kCellHeight, list->width(),
                                                        PenSizeMatrix::kCellHeight));
    QTest::mouseDClick(list, Qt::LeftButton, {}, nameCell.center());
    ASSERT_NE(list->fieldEditor(), nullptr);
    // The in-place editor is the cell grown by 2 pixels on every side and raised by 1.
    EXPECT_EQ(list->fieldEditor()->geometry(), nameCell.adjusted(-2, -2, 2, 2).translated(0, -1));
    list->fieldEditor()->setText(QString::fromStdString(twin));
    QTest::keyClick(list->fieldEditor(), Qt::Key_Return);
    // A name equal to another preset's is accepted, so two presets can share a name.
    EXPECT_EQ(presets().GetPen(5)->name.str(), twin);
    EXPECT_EQ(history().GetUndoTitle().str(), "Rename Pen");
    // Preset 2's address is kept so the delete and its undo can be checked to leave that object in
    // place rather than rebuilt.
    CPenStyle* first = presets().GetPen(2);

    // The screenshot goes to TMPDIR, or to /tmp when that variable is unset, and its path is
    // printed for whoever reads the log.
    const std::filesystem::path shot =
        std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "ColorUI-pen-page.png";
    view->grab().save(QString::fromStdString(shot.string()));
    std::cout << "pen page screenshot: " << shot.string() << std::endl;

    // Deleting the selected preset 5 moves the selection to 4. Undo puts the same name back at 5
    // and reselects it.
    view->removePenSize();
    ASSERT_EQ(presets().GetCount(), 5u);
    EXPECT_EQ(presets().GetPen(2), first);
    EXPECT_EQ(list->selection(), 4);
    ASSERT_TRUE(history().Undo());
    ASSERT_EQ(presets().GetCount(), 6u);
    EXPECT_EQ(presets().GetPen(2), first);
    EXPECT_EQ(presets().GetPen(5)->name.str(), twin);
    EXPECT_EQ(list->selection(), 5);
}

// With no preset selected the delete command is unavailable on the button
// and in the menu; a delete that still comes is refused by the interface's
// assertion, which the routing layer reports, and removes nothing.
TEST_F(PenPage, DeletingWithNoPresetSelectedIsAnAssertionTheRoutingLayerReports)
{
    // penSelChanged is needed again so the button and menu see that nothing is selected.
    view->penSizeMatrix()->setSelection(-1);
    view->penSelChanged();
    const size_t count = presets().GetCount();
    const std::string undoTitle = history().GetUndoTitle().str();
    QPushButton* remove = view->findChild<QPushButton*>("RemovePenSize");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());
    QAction* item = view->penMenu()->findChild<QAction*>("DeletePen");
    ASSERT_NE(item, nullptr);
    // The menu's enabled states are refreshed on aboutToShow, so the signal is emitted before the
    // item is read.
    emit view->penMenu()->aboutToShow();
    EXPECT_FALSE(item->isEnabled());

    // Called directly, the refused delete throws the assertion to the caller.
    try {
        view->removePenSize();
        FAIL() << "no assertion";
    } catch (const NSInternalInconsistencyException& e) {
        EXPECT_STREQ(e.what(), "Invalid parameter not satisfying: _curSel >= 0");
    }
    // Reached through a menu action instead, the same assertion goes to the application's
    // exception reporter. The reporter is swapped for a recorder and the previous one restored
    // right after. The item is force-enabled so that the trigger reaches the delete at all.
    std::vector<std::string> reports;
    NSExceptionReporter previous =
        NSApplicationRef_setExceptionReporter([&](const std::string& text) { reports.push_back(text); });
    item->setEnabled(true);
    item->trigger();
    NSApplicationRef_setExceptionReporter(std::move(previous));
    EXPECT_EQ(reports, std::vector<std::string>{"Invalid parameter not satisfying: _curSel >= 0"});
    EXPECT_EQ(presets().GetCount(), count);
    EXPECT_EQ(history().GetUndoTitle().str(), undoTitle);
}

// The inspector edits a project's palettes and pens: a document of another
// class is refused before anything is shown.
TEST(InspectorDocument, ADocumentOfAnotherClassIsTheCallersMistake)
{
    // Any ShellDocument that is not the project class is refused. The controller's document stays
    // null, and passing null afterwards is accepted, since the assertion allows no document.
    struct OtherDocument : ShellDocument {
        QString displayName() const override { return "Other"; }
    } other;
    InspectorController controller;
    try {
        controller.setDocument(&other);
        FAIL() << "no assertion";
    } catch (const NSInternalInconsistencyException& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid parameter not satisfying: !document || [document class] == [CCorvaneDoc class]");
    }
    EXPECT_EQ(controller.document(), nullptr);
    controller.setDocument(nullptr);
}

namespace {

// Each inspector test gets a project with the default palette and pen presets, shown in a full
// inspector window. The window is given the project both as its document and as its working
// document; TearDown detaches both in the reverse order before destroying the window.
class Inspector : public ::testing::Test {
protected:
    CAnimationSetObj set;
    std::unique_ptr<InspectorWindow> window;

    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
        set.CreateDefaultPalette();
        set.CreateDefaultPenStyles();
        window = std::make_unique<InspectorWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->changeDocument(&set);
        window->setWorkingDoc(&set);
    }
    void TearDown() override
    {
        window->setWorkingDoc(nullptr);
        window->changeDocument(nullptr);
        window.reset();
        GR_PenStyleObservable::Instance().currentPen = CPenStyle();
    }

    UT_UndoRedoManager& history() { return *set.GetCommandHistory(); }
    CUI_ColorMatrix* swatches() { return window->paletteEditor()->colorMatrix(); }

    // Swatches are numbered column by column: with 2 rows, index 3 is row 1, column 1. The max
    // with 1 keeps the division defined when the matrix reports no rows. A failed ASSERT returns
    // only from this helper, not from the test.
    void clickSwatch(int index)
    {
        const int rows = std::max(1, swatches()->numberOfRows());
        QWidget* cell = swatches()->cellAt(index % rows, index / rows);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
    }

    static void screenshot(QWidget* widget, const char* name)
    {
        // Unlike the pen-page screenshot, an empty TMPDIR also falls back to /tmp.
        const char* dir = std::getenv("TMPDIR");
        const std::filesystem::path shot = std::filesystem::path(dir && *dir ? dir : "/tmp") / name;
        widget->grab().save(QString::fromStdString(shot.string()));
        std::cout << "screenshot: " << shot.string() << std::endl;
    }
};

}

TEST_F(Inspector, PenPageFirstThenThePalettePageWhoseSwatchesChooseThePaintingColour)
{
    ASSERT_EQ(window->tabs()->count(), 2);
    EXPECT_EQ(window->tabs()->widget(0), window->penEditor());
    EXPECT_EQ(window->tabs()->widget(1), window->paletteEditor());
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    screenshot(window.get(), "ColorUI-inspector-pen-page.png");

    window->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(window->paletteEditor()->paletteName()->count(), 1);
    // The observer is created before the click so it sees the notification the swatch sends. Only
    // its last record is compared.
    RecordingPenObserver observer;
    clickSwatch(3);
    const CM_Palette* palette = set.GetPaletteList()->GetPalette(0);
    // Choosing a swatch sets the current pen's colour to that swatch's colour id, not to an index.
    EXPECT_EQ(GR_PenStyleObservable::Instance().currentPen.colorId, uint64_t(palette->GetColors()[3]->GetId()));
    ASSERT_FALSE(observer.records.empty());
    EXPECT_EQ(observer.records.back(), std::make_tuple(2, 1, 0, 0, 1));
    screenshot(window.get(), "ColorUI-inspector-palette-page.png");
}

TEST_F(Inspector, UndoingDeleteColorBringsItBackSelectedOnThePalettePage)
{
    window->tabs()->setCurrentIndex(1);
    clickSwatch(5);
    const CM_Palette* palette = set.GetPaletteList()->GetPalette(0);
    const int64_t id = palette->GetColors()[5]->GetId();
    const size_t count = palette->GetColorCount();
    QTest::mouseClick(window->paletteEditor()->removeColorButton(), Qt::LeftButton);
    EXPECT_EQ(palette->GetColorCount(), count - 1);
    EXPECT_EQ(history().GetUndoTitle().str(), "Delete Color");

    // The undo runs with the pen page in front. It must bring the palette page forward and
    // reselect the restored colour at its old index 5.
    window->tabs()->setCurrentIndex(0);
    ASSERT_TRUE(history().Undo());
    EXPECT_EQ(palette->GetColorCount(), count);
    EXPECT_EQ(palette->FindColor(id), 5u);
    EXPECT_EQ(swatches()->selection(), 5);
    EXPECT_EQ(window->tabs()->currentIndex(), 1);
}

// The colour panel opened from the palette page's button, its colour dragged
// through fifty values: one "Edit Color" step for the swatch, whose undo
// gives back the colour it had; another swatch edited is a second step.
TEST_F(Inspector, FiftyChangesFromTheColourPanelAreOneStepPerSwatch)
{
    window->tabs()->setCurrentIndex(1);
    clickSwatch(2);
    const CM_Palette* palette = set.GetPaletteList()->GetPalette(0);
    // Yields a default colour for any entry that is not a plain CM_Color.
    const auto rgba = [&](int index) {
        const auto* color = dynamic_cast<const CM_Color*>(palette->GetColors()[index]);
        return color ? color->GetColor() : CM_RGBA();
    };
    const CM_RGBA before = rgba(2);
    const size_t steps = history().GetUndoCount();
    auto* open = window->paletteEditor()->findChild<QPushButton*>("ShowColorPicker");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    QColorDialog* panel = SharedColorPanel_dialog();
    ASSERT_TRUE(panel->isVisible());
    // The last value, at i = 50, is (250, 5, 100). All fifty changes to swatch 2 must merge into
    // one "Edit Color" step.
    for (int i = 1; i <= 50; ++i)
        panel->setCurrentColor(QColor(5 * i, 255 - 5 * i, 100));
    EXPECT_EQ(rgba(2), CM_RGBA(250, 5, 100, 255));
    EXPECT_EQ(history().GetUndoCount(), steps + 1);
    EXPECT_EQ(history().GetUndoTitle().str(), "Edit Color");

    // Editing a different swatch starts a new step, so two undos are needed to get swatch 2's
    // original colour back.
    clickSwatch(4);
    panel->setCurrentColor(QColor(1, 2, 3));
    EXPECT_EQ(history().GetUndoCount(), steps + 2);
    ASSERT_TRUE(history().Undo());
    ASSERT_TRUE(history().Undo());
    EXPECT_TRUE(rgba(2) == before);
    panel->close();
}

TEST_F(Inspector, PaletteCommandsAreOneStepEachAndUndoGivesBackTheList)
{
    // The palette list is archived to bytes before any command, so the end state can be compared
    // with it byte for byte.
    const std::vector<uint8_t> before = [&] {
        auto archive = NewMemoryArchive();
        set.GetPaletteList()->Save(*archive);
        return WrittenBytes(*archive);
    }();
    // Every message panel request is answered with 1 while the commands run, and the previous
    // presenter is restored once they are done.
    MessagePanelPresenter previous = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
    QMenu* menu = window->paletteEditor()->colorMenu();
    // The menu is refreshed before each trigger, and a command must be enabled to run. A failed
    // ASSERT returns only from this lambda.
    auto trigger = [&](const char* action) {
        QAction* item = menu->findChild<QAction*>(action);
        ASSERT_NE(item, nullptr) << action;
        emit menu->aboutToShow();
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    };
    trigger("onAddPalette");
    EXPECT_EQ(window->paletteEditor()->paletteName()->count(), 2);
    trigger("onCopyPalette");
    trigger("onClonePalette");
    EXPECT_EQ(window->paletteEditor()->paletteStyleName()->count(), 2);
    trigger("onDeleteClone");
    QTest::mouseClick(window->paletteEditor()->addColorButton(), Qt::LeftButton);
    trigger("onDeletePalette");
    // Add, copy, clone, delete clone, add colour and delete palette are six commands, and they
    // leave exactly six steps, one each, from an empty history.
    EXPECT_EQ(history().GetUndoCount(), 6u);
    EXPECT_EQ(history().GetUndoTitle().str(), "Delete Palette");
    MessagePanel_SetPresenter(previous);

    // Duplicate and delete leave the style menu item off with one style.
    emit menu->aboutToShow();
    EXPECT_FALSE(menu->findChild<QAction*>("onDeleteClone")->isEnabled());
    // Undo returns false once nothing is left, so this loop undoes every step before the archive
    // is compared.
    while (history().Undo()) {
    }
    auto archive = NewMemoryArchive();
    set.GetPaletteList()->Save(*archive);
    EXPECT_EQ(WrittenBytes(*archive), before);
}
