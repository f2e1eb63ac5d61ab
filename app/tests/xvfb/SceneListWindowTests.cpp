// The scene list window of the program on a new project, driven through its
// real widgets on a real X server.

#include "support/NewProjectFixture.h"

#include "Document/CCorvaneDocImp.h"
#include "SequenceUI/SceneListWindowController.h"

#include "Bundle/NSBundleRef.h"
#include "Commands/UT_UndoRedoManager.h"
#include "FieldEditor.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Project/CAnimationSetObj.h"
#include "SQ_SceneListController.h"
#include "SQ_SceneListener.h"
#include "QtFitTitle.h"
#include "SQ_TableView.h"
#include "Scene/CDopeSheetObj.h"

#include <QAbstractItemModel>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test starts from the new project's single scene, with the scene list window opened. The
// fixture reaches the document through `set` and the window through `list` and `table`. Its
// helpers drive the table by mouse and keyboard and then call settle(), so the checks that follow
// see the result.
class SceneListWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        // Registration runs before the base SetUp builds the project, so the lookup by internal
        // name below can return this controller type.
        SceneListWindowController_register();
        NewProjectFixture::SetUp();
        // When the base setup ended early, nothing below runs and every pointer field stays null.
        if (setUpEndedEarly())
            return;
        controller = dynamic_cast<SceneListWindowController*>(app->windowControllerWithInternalName("SceneListWindow"));
        ASSERT_NE(controller, nullptr);
        // Closed until asked for.
        ASSERT_FALSE(controller->isWindowVisible());
        // The toggle opens the window. Waiting for exposure makes the later clicks land on
        // laid-out cells rather than on an unmapped viewport.
        controller->toggleWindowState(nullptr);
        list = controller->sceneList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        table = list->sceneTable();
        // The animation set owns the scenes and the undo history. Names() reads it, while
        // ShownNames() reads only the table model, so comparing the two checks that the view
        // follows the document.
        set = doc->docImp()->GetAnimationSet();
        ASSERT_NE(set, nullptr);
    }

    // Scenes named so, the first one renamed in place of the new project's.
    void MakeScenes(const std::vector<std::string>& names)
    {
        // Precondition: names is not empty, since names[0] is read unconditionally. The other
        // names are added at index i, so {"A","B","C"} gives B at 1 and C at 2.
        set->GetSceneAt(0)->SetName(UT_String(std::string_view(names[0])));
        for (size_t i = 1; i < names.size(); ++i)
            SQ_SceneListener_addScene(list->sceneListener(), names[i], int(i));
        // Clearing the history hides the setup from tests that count undo entries, such as the one
        // that expects exactly two after two adds.
        History().ClearUndo();
        // Refreshing makes the table show the new rows before any cell position is computed.
        list->refreshContent();
    }
    std::string Names() const
    {
        std::string names;
        for (int i = 0; i < set->GetSceneCount(); ++i)
            names += (i ? " " : "") + set->GetSceneAt(i)->GetName().str();
        return names;
    }
    // What the table shows, as a check against the document.
    std::string ShownNames() const
    {
        std::string names;
        QAbstractItemModel* model = table->model();
        for (int i = 0; i < model->rowCount(); ++i)
            names += (i ? " " : "") + model->index(i, SQ_TableView::kSceneNameColumn).data().toString().toStdString();
        return names;
    }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    QPoint CellCenter(int row, int column) const
    {
        // The cell centre is in viewport coordinates, which is what the mouse events sent to
        // table->viewport() expect.
        return table->visualRect(table->model()->index(row, column)).center();
    }
    void Click(int row, int column = SQ_TableView::kSceneNameColumn)
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(row, column));
        settle();
    }
    // As a real double click: press and release, then the second press
    // (QTest sends it as the double click alone).
    QLineEdit* StartEditing(int row)
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCenter(row, SQ_TableView::kSceneNameColumn));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, CellCenter(row, SQ_TableView::kSceneNameColumn));
        settle();
        // Null when no edit started, which the tests check before typing.
        return FieldEditor_fieldEditor(table->viewport());
    }
    void Type(QLineEdit* editor, const QString& text)
    {
        // Selecting all and deleting empties the field, so the typed text replaces the name. An
        // empty text leaves it empty, as the empty-name test needs.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        // QTest types ASCII only; other text arrives as an input method
        // would put it.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            QTest::keyClicks(editor, text);
        else
            editor->insert(text);
        // Return commits the edit, and the rename or the rejection happens here.
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    // Set in SetUp and not owned by the fixture.
    SceneListWindowController* controller = nullptr;
    SQ_SceneListController* list = nullptr;
    SQ_TableView* table = nullptr;
    CAnimationSetObj* set = nullptr;
};

TEST_F(SceneListWindowTest, AddingTwiceTakesTheFirstFreeNumbersAtTheEnd)
{
    // Scene-2 is missing, so the first add takes 2 and the second takes 4. Both go to the end even
    // though row 0 is selected.
    MakeScenes({"Scene-1", "Scene-3"});
    Click(0);
    QTest::mouseClick(list->addSceneButton(), Qt::LeftButton);
    QTest::mouseClick(list->addSceneButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(Names(), "Scene-1 Scene-3 Scene-2 Scene-4");
    EXPECT_EQ(ShownNames(), Names());
    // Each add records its own undo entry.
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Add_Scene");
    // Undo reaches the list with nothing done in it.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ShownNames(), "Scene-1 Scene-3 Scene-2");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ShownNames(), "Scene-1 Scene-3 Scene-2 Scene-4");
}

TEST_F(SceneListWindowTest, DeletingTheLastOfFiveSelectsTheNewLast)
{
    MakeScenes({"A", "B", "C", "D", "E"});
    // Row 4 is E, the last of five.
    Click(4);
    ASSERT_TRUE(list->removeSceneButton()->isEnabled());
    QTest::mouseClick(list->removeSceneButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(ShownNames(), "A B C D");
    // After E goes, the selection moves to row 3, D.
    EXPECT_EQ(list->selectedRow(), 3);
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Delete_Scene");
}

TEST_F(SceneListWindowTest, OneSceneCanNeitherBeDeletedNorDragged)
{
    ASSERT_EQ(set->GetSceneCount(), 1);
    Click(0);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_FALSE(list->removeSceneButton()->isEnabled());
    EXPECT_TRUE(list->addSceneButton()->isEnabled());
    // With one scene, beginRowDrag gives no payload.
    EXPECT_EQ(table->beginRowDrag(0), nullptr);
    // Called directly, bypassing the disabled button, the removal still changes neither the count
    // nor the history.
    list->removeSelectedScene();
    EXPECT_EQ(set->GetSceneCount(), 1);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(SceneListWindowTest, TheButtonColumnsMakeCurrentAndHide)
{
    MakeScenes({"A", "B", "C"});
    Click(1, SQ_TableView::kCurrentSceneColumn);
    EXPECT_EQ(set->GetCurrentScene(), set->GetSceneAt(1));
    // Making a scene current records no undo entry, while hiding one records SQ_Hide_Scene.
    EXPECT_TRUE(History().IsUndoEmpty());
    Click(2, SQ_TableView::kVisibleSceneColumn);
    EXPECT_FALSE(set->GetSceneAt(2)->IsVisible());
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Hide_Scene");
    // The checkbox in the model reads Unchecked once the scene is hidden.
    EXPECT_EQ(table->model()->index(2, SQ_TableView::kVisibleSceneColumn).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
}

TEST_F(SceneListWindowTest, ADoubleClickRenamesAndASingleClickAbandonsTheEdit)
{
    MakeScenes({"A", "B", "C"});
    // A single click selects only.
    Click(1);
    EXPECT_FALSE(table->isEditingName());
    QLineEdit* editor = StartEditing(1);
    ASSERT_NE(editor, nullptr);
    // The editor opens with the whole old name selected.
    EXPECT_EQ(editor->selectedText(), "B");
    Type(editor, "Intro");
    EXPECT_EQ(Names(), "A Intro C");
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Rename_Scene");

    editor = StartEditing(2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Gone");
    // Typing without Return and then clicking another row abandons the edit, so "Gone" is never
    // stored.
    Click(0);
    EXPECT_FALSE(table->isEditingName());
    EXPECT_EQ(Names(), "A Intro C");
    // Only the earlier rename is in the history.
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

// A rejected rename: name suffixes the test name, text is what gets typed, and message is the
// localization key of the expected alert text.
struct RejectedName {
    const char* name;
    QString text;
    const char* message;
};

class SceneListRejectedNameTest : public SceneListWindowTest, public ::testing::WithParamInterface<RejectedName> {};

// The old name stays, the alert tells why, and its OK gives the user the
// same row to type again.
TEST_P(SceneListRejectedNameTest, ShowsTheAlertKeepsTheOldNameAndEditsAgain)
{
    MakeScenes({"A", "B", "C"});
    QLineEdit* editor = StartEditing(1);
    ASSERT_NE(editor, nullptr);
    Type(editor, GetParam().text);
    EXPECT_EQ(Names(), "A B C");
    EXPECT_TRUE(History().IsUndoEmpty());
    QMessageBox* alert = list->alertSheet();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    // The alert is modal to its window only, not to the whole application.
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->informativeText().toStdString(), NSBundle_localizedString(GetParam().message, "Localizable"));
    ASSERT_EQ(alert->buttons().size(), 1);
    // The single button is the alert's OK.
    QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
    settle();
    EXPECT_EQ(list->alertSheet(), nullptr);
    EXPECT_EQ(list->selectedRow(), 1);
    ASSERT_TRUE(table->isEditingName());
    editor = FieldEditor_fieldEditor(table->viewport());
    ASSERT_NE(editor, nullptr);
    // Editing resumes on row 1 with the old name "B" selected, so the user can type again at once.
    EXPECT_EQ(editor->selectedText(), "B");
    Type(editor, "Middle");
    EXPECT_EQ(Names(), "A Middle C");
}

// "C" repeats row 2's name, and each surrogate string holds a lone half of a UTF-16 pair.
INSTANTIATE_TEST_SUITE_P(
    Names, SceneListRejectedNameTest,
    ::testing::Values(RejectedName{"AnotherScenesName", QStringLiteral("C"), "SQ_DuplicatedNameAlert"},
                      RejectedName{"UnpairedHighSurrogate", QStringLiteral("B") + QChar(0xD800),
                                   "SQ_InvalidRepresentationAlert"},
                      RejectedName{"UnpairedLowSurrogate", QChar(0xDC00) + QStringLiteral("B"),
                                   "SQ_InvalidRepresentationAlert"}),
    [](const ::testing::TestParamInfo<RejectedName>& info) { return std::string(info.param.name); });

TEST_F(SceneListWindowTest, AnotherCaseIsAcceptedAndAnEmptyNameComesBackSilently)
{
    MakeScenes({"A", "B", "C"});
    Type(StartEditing(1), "c");
    // "c" differs from "C" only in case and is accepted without an alert.
    EXPECT_EQ(Names(), "A c C");
    EXPECT_EQ(list->alertSheet(), nullptr);
    Type(StartEditing(1), "");
    // The empty name puts "c" back with no alert and no undo entry, so the count stays at the
    // single rename.
    EXPECT_EQ(Names(), "A c C");
    EXPECT_EQ(list->alertSheet(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

// A drag from this table dropped at a point of it, or a foreign payload
// when `from` is -1.
struct DragCase {
    const char* name;
    int from;
    int row;   // the row under the drop, or -1 below the last row
    bool upper; // in the row's upper half
    // Scene names expected after the drop, in order.
    const char* after;
};

class SceneListDragTest : public SceneListWindowTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SceneListDragTest, MovesTheDraggedSceneToTheGapUnderTheDrop)
{
    const DragCase& c = GetParam();
    MakeScenes({"A", "B", "C", "D"});
    QMimeData* data = nullptr;
    if (c.from >= 0) {
        data = table->beginRowDrag(c.from);
        ASSERT_NE(data, nullptr);
    } else {
        // Another table's drag of row 1, or another program's.
        QMimeData* probe = table->beginRowDrag(2);
        ASSERT_NE(probe, nullptr);
        const QString type = probe->formats().first();
        delete probe;
        // Ending the probe drag leaves the table with no drag of its own, so the payload built
        // next arrives as foreign with the same format.
        table->endRowDrag();
        data = new QMimeData;
        data->setData(type, "1");
    }
    QPoint point;
    if (c.row < 0) {
        const QRect last = table->visualRect(table->model()->index(3, 0));
        // Ten pixels under the bottom of row 3, the last row, is the empty area below the rows.
        point = QPoint(last.center().x(), last.bottom() + 10);
    } else {
        const QRect rect = table->visualRect(table->model()->index(c.row, SQ_TableView::kSceneNameColumn));
        // Two pixels inside the top or bottom edge picks the gap above or below that row.
        point = QPoint(rect.center().x(), c.upper ? rect.top() + 2 : rect.bottom() - 2);
    }
    // Enter, move and drop are sent in that order, as in a real drag.
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &enter);
    QDragMoveEvent move(point, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &move);
    QDropEvent drop(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &drop);
    table->endRowDrag();
    // The test owns the payload and frees it only after the drag has ended.
    delete data;
    settle();
    EXPECT_EQ(Names(), c.after);
    EXPECT_EQ(ShownNames(), c.after);
    // A drop that leaves the order unchanged records nothing. Any other drop records one entry.
    EXPECT_EQ(History().GetUndoCount(), std::string(c.after) == "A B C D" ? 0u : 1u);
    if (!History().IsUndoEmpty())
        EXPECT_EQ(History().GetUndoTitle(), "SQ_Reorder_Scenes");
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SceneListDragTest,
    ::testing::Values(DragCase{"LastAboveTheFirst", 3, 0, true, "D A B C"},
                      DragCase{"FirstBelowTheLast", 0, -1, false, "B C D A"},
                      DragCase{"SecondOntoItsUpperGap", 1, 1, true, "A B C D"},
                      DragCase{"SecondOntoItsLowerGap", 1, 2, true, "A B C D"},
                      DragCase{"SecondOntoItsLowerGapFromAbove", 1, 1, false, "A B C D"},
                      DragCase{"FromAnotherTable", -1, 0, true, "A B C D"}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(SceneListWindowTest, HomeAndEndScrollWithoutSelecting)
{
    std::vector<std::string> names;
    // Forty scenes, S0 to S39, are more than the viewport shows, as the first assertion confirms.
    for (int i = 0; i < 40; ++i)
        names.push_back("S" + std::to_string(i));
    MakeScenes(names);
    Click(0);
    const auto visible = [this](int row) {
        // A row counts as visible only when its whole column-2 cell lies inside the viewport.
        return table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 2)));
    };
    ASSERT_FALSE(visible(39));
    // End scrolls S39 into view but leaves the selection on row 0.
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_TRUE(visible(39));
    EXPECT_EQ(list->selectedRow(), 0);
    QTest::keyClick(table, Qt::Key_Home);
    EXPECT_TRUE(visible(0));
    EXPECT_EQ(list->selectedRow(), 0);
}

TEST_F(SceneListWindowTest, PlaybackDisablesDeletingUntilItStops)
{
    MakeScenes({"A", "B"});
    Click(1);
    ASSERT_TRUE(list->removeSceneButton()->isEnabled());
    // Playback start disables only removal. The stop notification enables it again.
    NSNotificationCenterRef::defaultCenter().postNotificationName("InteractivePlaybackStartNotification");
    EXPECT_FALSE(list->removeSceneButton()->isEnabled());
    EXPECT_TRUE(list->addSceneButton()->isEnabled());
    NSNotificationCenterRef::defaultCenter().postNotificationName("InteractivePlaybackStopNotification");
    EXPECT_TRUE(list->removeSceneButton()->isEnabled());
}

TEST_F(SceneListWindowTest, ClosingTheWindowLetsTheProjectGo)
{
    // A second toggle closes the window opened in SetUp.
    controller->toggleWindowState(nullptr);
    settle();
    // Closing drops the listener and empties the model, while the document still holds its scene.
    EXPECT_EQ(list->sceneListener(), nullptr);
    EXPECT_EQ(table->model()->rowCount(), 0);
    // Adding without a project does nothing and ends.
    list->addSceneAfterSelected();
    EXPECT_EQ(set->GetSceneCount(), 1);
}

// Names measured one unit per character.
TEST(SceneNameShortening, KeepsTheLongestFittingHeadAndEndsWhenNothingFits)
{
    // Each character counts one unit, so room is a character count.
    const auto width = [](const QString& text) { return int(text.size()); };
    const struct {
        const char* text;
        int room;
        const char* shown;
    } cases[] = {{"Opening", 7, "Opening"}, {"Opening", 6, "Ope..."}, {"Opening", 4, "O..."},
                 {"Opening", 3, "..."},     {"Opening", 0, "..."},    {"", 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QtFitTitleToWidth(QString::fromLatin1(c.text), c.room, width).toStdString(), c.shown)
            << c.text << " in " << c.room;
}

} // namespace
