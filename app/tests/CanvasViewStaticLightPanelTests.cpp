// The static light table panel's widgets over a small project: how the cells
// lay out at any height, what the toggles change, a reordering drag, a drop
// of exposure-sheet cells and detaching the project.
#include "CanvasViews/CStaticLightMatrix.h"
#include "CanvasViews/CStaticLightTableView.h"
#include "CanvasViews/StaticLightCell.h"
#include "DopeSheetDrawer.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Bundle/NSBundleRef.h"
#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"
#include "Descriptors/DD_DragObject.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Project/CAnimationSetObj.h"
#include "QtCommandRouting.h"
#include "QtDragMimeData.h"
#include "QtViewHandles.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Views/NSViewRef.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"
#include "String/UT_String.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QMenu>
#include <QCheckBox>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the static light table panel's widgets over a project with one vector level of six
// drawings. The fixture builds the project, makes it current, sets the current cell to frame 0 and
// attaches a matrix inside a drawer. Pins come from selecting a range of cells and calling
// onAddDopeSheetSelection. Entries are read from the shared table control, in panel order through
// the matrix's view implementation or in key order through the control's element map. kPitch, a
// cell's height plus one pixel, is the step from one row to the next.
constexpr int kPitch = CStaticLightMatrix::kCellHeight + 1;

class CanvasViewStaticLightPanelTests : public ::testing::Test {
protected:
    // Builds the project and the widgets that each test starts from; the destructor undoes the
    // attachments in the reverse order.
    CanvasViewStaticLightPanelTests()
    {
        DragDrop_RegisterPersistentTypes();
        set.InitNewSet();
        CAnimationSetObj::SetCurrent(&set);
        scene = set.GetCurrentScene();
        level = AS_CreateVectorLevel("A", scene->NewLevelId());
        scene->AddLevel(level);
        for (int32_t frame = 0; frame < 6; ++frame) {
            // Frame f holds drawing f + 1, so the entry pinned from frame 2 is named A-3, as the
            // drop and menu tests expect.
            level->SetCellDrawing(std::to_string(frame + 1).c_str(), frame);
            level->GetDrawingAt(frame)->SetDrawing(new GR_VectorDrawingObj());
        }
        // The current cell walks the scene's composition order. Pinning and drops take their
        // drawing from it, so it starts on frame 0 with no range.
        AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
        AS_GetCurrentCell().ClearRange();
        AS_GetCurrentCell().SetCell(0, 0);
        drawer.setContentView(matrix);
        drawer.resize(400, 600);
        drawer.open();
        matrix->setDocument(&set);
    }
    ~CanvasViewStaticLightPanelTests() override
    {
        // The matrix lets go of the document before the current cell and the current set are
        // cleared, while the set, a member, is still alive.
        matrix->setDocument(nullptr);
        AS_GetCurrentCell().Reset(nullptr, nullptr);
        CAnimationSetObj::SetCurrent(nullptr);
    }
    // Pins the drawings of frames [0, n) of the level, one per frame.
    void Pin(int n)
    {
        // A range from row 0 to row n - 1 of column 0 covers the first n frames. It is cleared
        // afterwards so that later steps see a single current cell.
        AS_GetCurrentCell().SetRange({0, 0}, {n - 1, 0});
        AS_GetCurrentCell().SetCell(0, 0);
        matrix->onAddDopeSheetSelection();
        AS_GetCurrentCell().ClearRange();
        // A failing ASSERT here only returns from the helper; the calling test goes on.
        ASSERT_EQ(matrix->count(), n);
    }
    // Entry names in panel order, separated by spaces, read through the matrix's view
    // implementation.
    std::string Names() const
    {
        std::string out;
        for (int i = 0; i < matrix->count(); ++i)
            out += (i ? " " : "") + std::string(DS_StaticLightTableElement_getName(DS_SLTViewImpl_getElement(matrix->impl(), i)));
        return out;
    }
    // Names in the order of the control's element map. A reorder in the panel leaves this order
    // alone, so the drag test uses it as the layering.
    std::string KeyOrder() const
    {
        std::string out;
        for (const auto& [key, element] : DS_StaticLightTableControl::GetInstance()->GetElements())
            out += (out.empty() ? "" : " ") + std::string(element->GetName().c_str());
        return out;
    }
    StaticLightCell* Cell(int row, int column) const
    {
        return static_cast<StaticLightCell*>(matrix->cellAt(row, column));
    }
    // Twenty pixels below the cell's centre, the point that the drag test aims its drop at.
    QPoint DragZone(int row, int column) const { return matrix->cellFrame(row, column).center() + QPoint(0, 20); }

    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* level = nullptr;
    DopeSheetDrawer drawer;
    CStaticLightMatrix* matrix = new CStaticLightMatrix();
};

// Delivers the event synchronously and answers whether a handler accepted it.
template <class Event> bool Send(QWidget& widget, Event&& event)
{
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

} // namespace

TEST_F(CanvasViewStaticLightPanelTests, CellsLayOutAtAnyHeight)
{
    struct Case {
        const char* name;
        int entries;
        int height;
        int rows, columns;
    };
    const Case cases[] = {
        {"room for 2 rows", 5, 2 * kPitch + 50, 2, 3},
        {"shorter than one cell", 3, 40, 1, 3},
        {"no height at all", 2, 0, 1, 2},
        {"no entries", 0, 600, 0, 0},
    };
    // Rows are min(entries, max(1, height / kPitch)) and the entries fill the columns top to
    // bottom. So 5 entries with room for 2 rows need 3 columns, and a height of 40 or 0 still
    // gives one row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty matrix, so entries from the previous case do not carry
        // over.
        matrix->onRemoveAll();
        if (c.entries > 0)
            Pin(c.entries);
        matrix->resize(matrix->width(), c.height);
        matrix->recalc();
        EXPECT_EQ(matrix->numberOfRows(), c.rows);
        EXPECT_EQ(matrix->numberOfColumns(), c.columns);
        EXPECT_GE(matrix->width(), c.columns * CStaticLightMatrix::kCellWidth);
    }
    // Five entries in two rows: entry 4 at row 0 of column 2, and the place
    // below it is empty.
    matrix->onRemoveAll();
    Pin(5);
    matrix->resize(matrix->width(), 2 * kPitch + 50);
    matrix->recalc();
    EXPECT_EQ(matrix->getElementForCell(Cell(0, 2)), DS_SLTViewImpl_getElement(matrix->impl(), 4));
    EXPECT_TRUE(Cell(0, 2)->hasElement());
    EXPECT_EQ(matrix->getElementForCell(Cell(1, 2)), nullptr);
    EXPECT_FALSE(Cell(1, 2)->hasElement());

    // In the drawer the panel follows the visible height of its scroll area.
    drawer.resize(400, 3 * kPitch + 40);
    // Lets the drawer's resize reach the scroll area and the matrix before the row count is read.
    QApplication::processEvents();
    const int visible = drawer.scrollArea()->viewport()->height();
    EXPECT_EQ(matrix->numberOfRows(), std::min(5, std::max(1, visible / kPitch)));
}

TEST_F(CanvasViewStaticLightPanelTests, TogglesChangeTheirOwnEntryOnly)
{
    // Both entries fit the first column of the 600-pixel drawer, so Cell(1, 0) holds entry 1.
    Pin(2);
    struct Case {
        const char* name;
        bool overlay;
    };
    // Each toggle is clicked twice, so its entry ends as it began and the next case starts from
    // the same flags.
    for (const Case c : {Case{"show/hide", false}, Case{"under/over", true}}) {
        SCOPED_TRACE(c.name);
        auto flag = [&](int i) {
            const DS_StaticLightTableElement* element = DS_SLTViewImpl_getElement(matrix->impl(), i);
            return c.overlay ? DS_StaticLightTableElement_isOverlay(element)
                             : DS_StaticLightTableElement_isVisible(element);
        };
        const bool before0 = flag(0);
        const bool before1 = flag(1);
        for (int click = 1; click <= 2; ++click) {
            StaticLightCell* cell = Cell(1, 0);
            QAbstractButton* button =
                c.overlay ? static_cast<QAbstractButton*>(cell->overlayButton()) : cell->onOffButton();
            QTest::mouseClick(button, Qt::LeftButton);
            const bool expected = click == 1 ? !before1 : before1;
            EXPECT_EQ(flag(1), expected) << "click " << click;
            EXPECT_EQ(flag(0), before0) << "click " << click;
            // Even while the under/over toggle is clicked, the on/off button keeps matching the
            // entry's visibility.
            EXPECT_EQ(Cell(1, 0)->onOffButton()->isChecked(), DS_StaticLightTableElement_isVisible(
                                                                 DS_SLTViewImpl_getElement(matrix->impl(), 1)));
            // Clicking a toggle also selects its cell's entry.
            EXPECT_EQ(matrix->selection(), 1);
        }
    }
}

TEST_F(CanvasViewStaticLightPanelTests, DraggingACellOntoAnotherSwapsThemAndKeepsTheLayering)
{
    Pin(4);
    // One column keeps all four cells in column 0, so Cell(0, 0) is the first entry and
    // DragZone(3, 0) lies on the last.
    ASSERT_EQ(matrix->numberOfColumns(), 1);
    const std::string layering = KeyOrder();
    ASSERT_EQ(Names(), layering);

    // A press below the toggles selects the cell and arms the drag; the move
    // starts the matrix's own drag, which hovers over and drops on the last
    // cell (run here: the offscreen platform's drag would end at once). The
    // press lands on the cell, which leaves it to the matrix.
    const QPoint target = DragZone(3, 0);
    int runs = 0;
    // The runner takes the place of running the drag. It plays enter, move and drop on the matrix
    // with the drag's own data and reports a move.
    DragMatrix::setDragRunner([&](QDrag& drag) {
        ++runs;
        const QMimeData* own = drag.mimeData();
        EXPECT_EQ(matrix->selection(), 0);
        EXPECT_TRUE(Send(*matrix, QDragEnterEvent(target, Qt::MoveAction, own, Qt::LeftButton, {})));
        EXPECT_TRUE(Send(*matrix, QDragMoveEvent(target, Qt::MoveAction, own, Qt::LeftButton, {})));
        EXPECT_EQ(matrix->dragOverCellIndex(), 3);
        EXPECT_TRUE(Send(*matrix, QDropEvent(target, Qt::MoveAction, own, Qt::LeftButton, {})));
        return Qt::MoveAction;
    });
    // The press at (35, 60) and the five-pixel move go to the cell; the release goes to the matrix
    // after the runner has returned.
    QTest::mousePress(Cell(0, 0), Qt::LeftButton, {}, QPoint(35, 60));
    QTest::mouseMove(Cell(0, 0), QPoint(40, 60));
    QTest::mouseRelease(matrix, Qt::LeftButton, {}, QPoint(40, 60));
    // Cleared so that no later test runs this lambda, whose captures end with this test.
    DragMatrix::setDragRunner(nullptr);
    EXPECT_EQ(runs, 1);

    const std::string swapped = Names();
    EXPECT_NE(swapped, layering);
    // The last entry now comes first, while the key order, the layering, is untouched.
    EXPECT_EQ(swapped.substr(0, swapped.find(' ')), layering.substr(layering.rfind(' ') + 1));
    EXPECT_EQ(KeyOrder(), layering);
    // The hover mark is cleared once the drop is over.
    EXPECT_EQ(matrix->dragOverCellIndex(), -1);
}

TEST_F(CanvasViewStaticLightPanelTests, ADropOfExposureSheetCellsPinsTheSelection)
{
    // Copies pasteboard bytes into a QByteArray for QMimeData.
    auto bytes = [](const DD_PasteboardBytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); };
    // Builds the program's drag object for one level kind, with a small archived payload, offering
    // copy and move.
    auto levelDrag = [](DD_DragLevelDescriptor* kind) {
        auto* list = new DD_DragLevelDescriptorList();
        list->Add(kind, true);
        auto* store = new DD_DragDataStore();
        store->GetArchive() << UT_String("cells");
        return std::make_unique<DD_DragObject>(store, list, DD_OperationCopy | DD_OperationMove);
    };
    struct Case {
        const char* name;
        bool sheetType;
        bool vector;
        int pinned;
    };
    const Case cases[] = {
        {"cells of a vector level", true, true, 1},
        {"cells of a sound level", true, false, 0},
        {"the program's drag without the sheet's type", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matrix->onRemoveAll();
        // Frame 2 holds drawing 3, so a pin made by this drop is named A-3.
        AS_GetCurrentCell().SetCell(2, 0);
        std::unique_ptr<DD_DragObject> drag =
            levelDrag(c.vector ? static_cast<DD_DragLevelDescriptor*>(new DD_DragVectorLevelDescriptor(1))
                               : new DD_DragSoundLevelDescriptor(1));
        QMimeData data;
        // The program's descriptor and data formats are always present. The cases differ only in
        // the level kind and in whether the exposure sheet's own type is added.
        data.setData(QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()), bytes(DD_DragObject_copyDescriptorData(*drag)));
        data.setData(QtDragMimeType(GetZarvonixDropObjectFormat()), bytes(*DD_DragObject_copyData(drag.get())));
        if (c.sheetType)
            data.setData(QtDragMimeType(CStaticLightMatrix::exposureSheetDragType().toStdString()), QByteArray(16, '\0'));
        const QPoint at(10, 10);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // Only a vector level that carries the sheet's type is taken, and enter and drop answer
        // alike; a sound level, or a drag without that type, pins nothing.
        const bool entered = Send(*matrix, QDragEnterEvent(at, offered, &data, Qt::LeftButton, {}));
        EXPECT_EQ(entered, c.pinned > 0);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, {});
        Send(*matrix, drop);
        EXPECT_EQ(drop.isAccepted(), c.pinned > 0);
        EXPECT_EQ(matrix->count(), c.pinned);
        if (c.pinned > 0) {
            // The drop completes as a link even though copy and move are offered too.
            EXPECT_EQ(drop.dropAction(), Qt::LinkAction);
            EXPECT_EQ(Names(), "A-3");
            EXPECT_EQ(matrix->numberOfRows(), 1);
        }
    }
}

TEST_F(CanvasViewStaticLightPanelTests, DetachingTheProjectEmptiesTheMatrix)
{
    Pin(3);
    ASSERT_GT(matrix->numberOfRows(), 0);
    // While attached, the matrix holds one reference to the shared table control; detaching drops
    // the count to 0.
    ASSERT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
    matrix->setDocument(nullptr);
    EXPECT_EQ(matrix->numberOfRows(), 0);
    EXPECT_EQ(matrix->numberOfColumns(), 0);
    EXPECT_EQ(matrix->count(), 0);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
}

namespace {

// A menu item that carries only an action name, so that a responder can be asked whether it would
// enable that action. Its tag, state and title are fixed, and every setter refuses.
class CanvasViewStaticLightPanelItem : public NSValidatedUserInterfaceItem {
public:
    explicit CanvasViewStaticLightPanelItem(std::string action) : m_action(std::move(action)) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return true; }
    bool setTag(int) override { return false; }
    std::optional<int> state() const override { return std::nullopt; }
    bool setState(int) override { return false; }
    std::optional<std::string> title() const override { return std::nullopt; }
    bool setTitle(const std::string&) override { return false; }

private:
    std::string m_action;
};

} // namespace

// The panel's commands as `responder` validates them for `target`'s
// entries and selection: adding is always possible, removing wants a
// selection, removing all an entry. `pin` pins n drawings into `target`.
void CanvasViewStaticLightPanel_expectValidation(
    NSResponder* responder, CStaticLightMatrix* target, const std::function<void(int)>& pin)
{
    // Asks the responder whether it would enable a menu item that carries only this action.
    auto enabled = [&](const char* action) {
        CanvasViewStaticLightPanelItem item(action);
        return responder->validateUserInterfaceItem(&item);
    };
    struct Case {
        const char* name;
        int entries;
        int selected;
        bool add, remove, removeAll;
    };
    const Case cases[] = {
        {"empty", 0, -1, true, false, false},
        {"entries, none selected", 2, -1, true, false, true},
        {"entries, one selected", 2, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty target, then pins entries and sets the selection, with -1
        // meaning none.
        target->onRemoveAll();
        if (c.entries > 0)
            pin(c.entries);
        target->setSelection(c.selected);
        target->syncSelection();
        EXPECT_EQ(enabled("onAddDopeSheetSelection:"), c.add);
        EXPECT_EQ(enabled("onRemove:"), c.remove);
        EXPECT_EQ(enabled("onRemoveAll:"), c.removeAll);
    }
}

TEST_F(CanvasViewStaticLightPanelTests, TheResponderChainReachesThePanelsCommands)
{
    // The panel's responder sits behind the matrix's place in the chain.
    NSResponder* panel = NSViewRef_responder(QtViewRef(matrix))->nextResponder();
    ASSERT_NE(panel, nullptr);
    CanvasViewStaticLightPanel_expectValidation(panel, matrix, [&](int n) { Pin(n); });
    // The validation's last case leaves two entries with entry 1 selected, so removing it leaves
    // A-1.
    EXPECT_TRUE(panel->performAction("onRemove:", nullptr));
    EXPECT_EQ(Names(), "A-1");
    EXPECT_TRUE(panel->performAction("onRemoveAll:", nullptr));
    EXPECT_EQ(matrix->count(), 0);
}

TEST_F(CanvasViewStaticLightPanelTests, TheUnderOverToggleShowsTheBundlesTwoImages)
{
    Pin(1);
    auto bundleImage = [](const char* name) {
        // The bundle's path for the resource; an empty path means it was not found.
        const std::filesystem::path path = NSBundle_pathForResource(name, "png");
        EXPECT_FALSE(path.empty()) << name;
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage under = bundleImage("slt_underlay");
    const QImage over = bundleImage("slt_overlay");
    ASSERT_FALSE(under.isNull());
    ASSERT_FALSE(over.isNull());
    EXPECT_NE(under, over);
    const QIcon icon = Cell(0, 0)->overlayButton()->icon();
    // Renders the icon at the underlay image's size and at scale 1.0, and converts the format, so
    // that the comparison is pixel for pixel.
    auto face = [&](QIcon::State state) {
        return icon.pixmap(under.size(), 1.0, QIcon::Normal, state).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Off, the under state, shows slt_underlay; On shows slt_overlay.
    EXPECT_EQ(face(QIcon::Off), under);
    EXPECT_EQ(face(QIcon::On), over);
}

namespace {

// The panel in its container, in a window of its own that has the focus, so
// that the context menu's items go down the responder chain from the matrix.
class CanvasViewStaticLightTableViewTests : public CanvasViewStaticLightPanelTests {
protected:
    // The fixture's matrix is detached first, so only the panel's own matrix is attached. The
    // window is shown and activated, and the test waits until it is active before attaching.
    CanvasViewStaticLightTableViewTests()
    {
        // The fixture's own panel steps aside: one panel holds the pins here.
        matrix->setDocument(nullptr);
        panel.resize(300, 3 * kPitch + 40);
        panel.show();
        panel.activateWindow();
        QApplication::setActiveWindow(&panel);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
        own = panel.staticLightMatrix();
        own->setDocument(&set);
    }
    ~CanvasViewStaticLightTableViewTests() override
    {
        // A menu left open by a failing test is closed before the matrix lets go.
        if (QMenu* menu = panel.contextMenu())
            menu->hide();
        own->setDocument(nullptr);
    }
    void PinOwn(int n)
    {
        // Unlike Pin, clears the matrix first, so each call ends with exactly n entries.
        own->onRemoveAll();
        AS_GetCurrentCell().SetRange({0, 0}, {n - 1, 0});
        AS_GetCurrentCell().SetCell(0, 0);
        own->onAddDopeSheetSelection();
        AS_GetCurrentCell().ClearRange();
        ASSERT_EQ(own->count(), n);
    }
    const DS_StaticLightTableElement* Element(int i) const { return DS_SLTViewImpl_getElement(own->impl(), i); }
    // Flags of every entry, in panel order: "v" visible or "-", "o" over
    // or "u".
    std::string Flags() const
    {
        std::string out;
        for (int i = 0; i < own->count(); ++i)
            out += std::string(i ? " " : "") + (DS_StaticLightTableElement_isVisible(Element(i)) ? "v" : "-") +
                   (DS_StaticLightTableElement_isOverlay(Element(i)) ? "o" : "u");
        return out;
    }
    // Finds the context menu item bound to the selector; when there is none it reports a failure
    // and answers nullptr.
    QAction* Item(const char* selector) const
    {
        for (QAction* item : panel.contextMenu()->actions())
            if (QtAction_selector(item) == selector)
                return item;
        ADD_FAILURE() << "no item for " << selector;
        return nullptr;
    }
    // A right click at a point of the widget, as the window system gives
    // it; answers whether the menu came up.
    bool RightClick(QWidget* widget, QPoint at)
    {
        // A mouse-reason context menu event with the local point and its global position, sent
        // synchronously.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        // The menu is shown without blocking, so its visibility tells whether the event opened it.
        return panel.contextMenu()->isVisible();
    }

    CStaticLightTableView panel;
    CStaticLightMatrix* own = nullptr;
};

} // namespace

TEST_F(CanvasViewStaticLightTableViewTests, TheContextMenuActsOnTheCellUnderThePointer)
{
    QMenu* menu = panel.contextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> selectors;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        EXPECT_FALSE(item->text().isEmpty()) << QtAction_selector(item);
        selectors.push_back(QtAction_selector(item));
    }
    EXPECT_EQ(selectors, (std::vector<std::string>{"onAddDopeSheetSelection:", "onRemove:", "onRemoveAll:",
                                                   "onShowHideElement:", "onHideAllOthers:", "onShowAll:",
                                                   "onHideAll:", "onOverlayUnderlay:", "onUnderlayAll:",
                                                   "onOverlayAll:"}));

    struct Case {
        const char* selector;
        int cell;  // the entry right-clicked first, -1 for the empty part
        std::string flags;
    };
    // Three pins, all visible and under; each case starts from there.
    const Case cases[] = {
        {"onShowHideElement:", 1, "vu -u vu"},
        {"onHideAllOthers:", 2, "-u -u vu"},
        {"onHideAll:", -1, "-u -u -u"},
        {"onOverlayUnderlay:", 0, "vo vu vu"},
        {"onOverlayAll:", -1, "vo vo vo"},
        {"onRemove:", 1, "vu vu"},
        {"onRemoveAll:", -1, ""},
    };
    // For example, onHideAllOthers: on entry 2 leaves only entry 2 visible, -u -u vu, and
    // onRemove: on entry 1 drops it, leaving two entries that are visible and under.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        PinOwn(3);
        own->setSelection(-1);
        own->syncSelection();
        // Cells run down the first column; a click below them is on none.
        QWidget* target = own;
        // Twenty pixels below the third cell lies on the matrix but on no cell, so the selection
        // stays -1.
        QPoint at = own->cellFrame(2, 0).bottomLeft() + QPoint(10, 20);
        if (c.cell >= 0) {
            target = own->cellAt(c.cell, 0);
            // A point inside the cell in its own coordinates, the same spot the drag test presses.
            at = QPoint(35, 60);
        }
        ASSERT_TRUE(RightClick(target, at));
        EXPECT_EQ(own->selection(), c.cell);
        // The right click moves the focus to the matrix, where the menu's items start down the
        // responder chain.
        EXPECT_EQ(QApplication::focusWidget(), own);
        QAction* item = Item(c.selector);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        // Triggering an item from code leaves the menu open; hiding it lets the next RightClick
        // see a fresh popup.
        menu->hide();
        EXPECT_EQ(Flags(), c.flags);
    }

    // "Remove" waits for a cell under the pointer; "Remove All" for pins.
    PinOwn(2);
    own->setSelection(-1);
    own->syncSelection();
    ASSERT_TRUE(RightClick(own, own->cellFrame(1, 0).bottomLeft() + QPoint(10, 20)));
    // Two pins and no cell under the pointer.
    EXPECT_FALSE(Item("onRemove:")->isEnabled());
    EXPECT_TRUE(Item("onRemoveAll:")->isEnabled());
    menu->hide();
    own->onRemoveAll();

    // The empty part of the scroll view shows the menu too; adding pins the
    // current cell's drawing.
    AS_GetCurrentCell().SetCell(4, 0);
    // The matrix is empty, so the viewport's corner is empty space; with no pins, Remove All is
    // disabled.
    ASSERT_TRUE(RightClick(panel.scrollView()->viewport(), QPoint(5, 5)));
    EXPECT_FALSE(Item("onRemoveAll:")->isEnabled());
    Item("onAddDopeSheetSelection:")->trigger();
    menu->hide();
    EXPECT_EQ(own->count(), 1);
    // Frame 4 holds drawing 5.
    EXPECT_EQ(std::string(DS_StaticLightTableElement_getName(Element(0))), "A-5");
}

TEST_F(CanvasViewStaticLightTableViewTests, TheContainerValidatesFromItsMatrixAndItsOwnCommandsDoNothing)
{
    // The container's responder sits behind the panel view's responder in the chain.
    NSResponder* container = NSViewRef_responder(QtViewRef(&panel))->nextResponder();
    ASSERT_NE(container, nullptr);
    CanvasViewStaticLightPanel_expectValidation(container, own, [&](int n) { PinOwn(n); });
    CanvasViewStaticLightPanelItem flip("onOverlayUnderlay:");
    EXPECT_FALSE(container->validateUserInterfaceItem(&flip)) << "the flip of one drawing is the matrix's alone";

    // Its own commands change nothing, and its own panel is never attached.
    const std::string before = Flags();
    // These answer true, as handled, yet change neither the flags nor the count; the flip of a
    // single drawing is not handled at all.
    for (const char* action : {"onRemove:", "onRemoveAll:", "onHideAll:", "onOverlayAll:"})
        EXPECT_TRUE(container->performAction(action, nullptr)) << action;
    EXPECT_FALSE(container->performAction("onOverlayUnderlay:", nullptr));
    EXPECT_EQ(own->count(), 2);
    EXPECT_EQ(Flags(), before);
    // The container has a view implementation of its own, but it stays empty and holds no
    // reference to the control.
    ASSERT_NE(panel.impl(), nullptr);
    EXPECT_EQ(DS_SLTViewImpl_count(panel.impl()), 0);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1) << "only the matrix holds the pins";
}
