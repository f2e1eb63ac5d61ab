/*
 * Drives the shell's palette controls with real input through QTest. The controls are: a toolbar
 * popup button that sends its tool on a click and offers a menu when held, camera lists kept in
 * step by the camera-list handler, coordinate and angle fields that parse typed units, a stepper
 * that steps from a field's uncommitted text, a scene slider that reports Shift, and plain and
 * reshape popup buttons. Most tests place their controls in a shown and activated
 * PaletteControlHost, because key and mouse input needs an active window with focus. Popped menus
 * are closed or clicked from timers started when they appear, while the test is still waiting on
 * the press.
 */
#include "support/PaletteTestSupport.h"

#include "Shell/Controls/PopupButton.h"
#include "Shell/Controls/SceneSlider.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"
#include "Shell/Palettes/CameraList.h"
#include "Shell/Palettes/ToolbarPopupButton.h"

#include "CameraList/CameraListHandler.h"
#include "CameraList/CameraListImp.h"
#include "PropertyList/PlistXml.h"
#include "QtEventModifiers.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Units/UT_NumberConverter.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// What the scene-planning tool manager does with a choice: select the
// chosen index in every list.
class PaletteControlsToolManager : public SP_ScenePlanningToolManager {
public:
    // Counts the refills without rebuilding any list.
    void UpdateCameraLists() override { ++refills; }
    // Takes the list the user touched from the handler and, when its selected row carries data,
    // selects that row in every list.
    void OnCameraListSelection() override
    {
        CameraListImp* current = CameraListHandler::GetInstance()->GetCurrent();
        ++choices;
        chosenFrom = current;
        if (current && current->DataAt(current->SelectedIndex()))
            CameraListHandler::GetInstance()->SelectInAll(current->SelectedIndex());
    }
    int refills = 0;
    int choices = 0;
    CameraListImp* chosenFrom = nullptr;
};

// A shown window holding the controls of one test.
class PaletteControlHost : public QWidget {
public:
    PaletteControlHost()
    {
        // The layout is parented to the host, which owns it and every control added to it.
        new QHBoxLayout(this);
        resize(400, 80);
    }
    template <class T> T* add(T* control)
    {
        layout()->addWidget(control);
        return control;
    }
    // QTest input needs focus, so tests assert that activation finished before typing or clicking.
    bool showAndActivate()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
};

} // namespace

TEST_F(PaletteFixture, PopupButtonClickHoldAndChoice)
{
    writeBundle("");
    // A responder that answers both tool actions; chain holds the responders the fixture offers
    // actions to, and here that is only tools.
    PaletteTestResponder tools({"onLine:", "onCurve:"}, true);
    chain = {&tools};
    // A button dictionary with its own action and a menu of two entries, so the tool shown starts
    // as onLine:.
    const PlistValue item = PlistXml_Read(
        "<plist version=\"1.0\"><dict><key>action</key><string>onLine:</string><key>menu</key><array>"
        "<dict><key>action</key><string>onLine:</string></dict>"
        "<dict><key>action</key><string>onCurve:</string></dict></array></dict></plist>");
    PaletteControlHost host;
    auto* button = host.add(ToolbarPopupButton::fromDictionary(&item));
    button->setFixedSize(32, 32);
    ASSERT_TRUE(host.showAndActivate());
    postUpdate();
    ASSERT_TRUE(button->isEnabled());
    // The hold lasts half a second before the menu opens.
    EXPECT_DOUBLE_EQ(button->menuPopupDelay(), 0.5);

    // A short click sends the tool shown, and no menu opens.
    int popped = 0;
    QPoint menuAt;
    qint64 poppedAfter = 0;
    QElapsedTimer pressed;
    bool choose = false;
    // On each pop, the handler records the time since pressed.start(). 50 ms later, with the menu
    // open, it either closes the menu or clicks its second entry, as choose says.
    QObject::connect(button, &ToolbarPopupButton::menuWillPopUp, [&](QMenu* menu) {
        ++popped;
        poppedAfter = pressed.elapsed();
        QTimer::singleShot(50, menu, [&, menu] {
            menuAt = menu->pos();
            QAction* curve = menu->actions().at(1);
            if (choose)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(curve).center());
            else
                menu->close();
        });
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tools.performed["onLine:"], 1);
    EXPECT_EQ(popped, 0);
    // Released outside the button: nothing.
    QTest::mousePress(button, Qt::LeftButton);
    // Pressed on the 32-pixel button and released 60 pixels across, outside it, so nothing is
    // sent.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(tools.performed["onLine:"], 1);

    // Held, and the menu closed without a choice: nothing sent or changed.
    QTest::mousePress(button, Qt::LeftButton);
    // 800 ms passes the 500 ms delay, so the menu pops and the timer closes it.
    QTest::qWait(800);
    QTest::mouseRelease(button, Qt::LeftButton);
    ASSERT_EQ(popped, 1);
    EXPECT_EQ(tools.performed["onLine:"], 1);
    EXPECT_EQ(tools.performed["onCurve:"], 0);
    EXPECT_EQ(button->action(), "onLine:");
    choose = true;

    // Held: the menu opens at the button's corner after half a second; the
    // entry chosen is sent once and becomes the button's tool.
    pressed.start();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(900);
    QTest::mouseRelease(button, Qt::LeftButton);
    ASSERT_EQ(popped, 2);
    // 450 rather than 500 leaves room for timer slack around the half-second hold.
    EXPECT_GE(poppedAfter, 450);
    // The menu opens at the button's top-left corner in global coordinates.
    EXPECT_EQ(menuAt, button->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(tools.performed["onCurve:"], 1);
    EXPECT_EQ(tools.performed["onLine:"], 1);
    EXPECT_EQ(button->action(), "onCurve:");
    // A validation pass does not undo the choice.
    postUpdate();
    EXPECT_EQ(button->action(), "onCurve:");

    // A validator's checked entry wins over the chosen one.
    tools.on["onLine:"] = true;
    // With onLine: validated as on, the button switches back to it and shows the on state.
    postUpdate();
    EXPECT_EQ(button->action(), "onLine:");
    EXPECT_EQ(button->state(), NSOnState);

    // Nothing answers any entry: the button is off and disabled.
    chain.clear();
    // The entry's check is cleared by hand so that only the update decides the state.
    button->popupMenu()->actions().at(0)->setChecked(false);
    postUpdate();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->state(), NSOffState);
}

TEST_F(PaletteFixture, CameraListsShowTheSameCamerasAndSelection)
{
    writeBundle("");
    // Constructed on the stack, so GetInstance points at it only while it lives.
    PaletteControlsToolManager manager;
    PaletteControlHost host;
    auto* first = host.add(new CameraList);
    auto* second = host.add(new CameraList);
    ASSERT_TRUE(host.showAndActivate());
    CameraListHandler* handler = CameraListHandler::GetInstance();

    int cameras[2] = {};
    // The handler is shared, so it is cleared first. Each added camera gets back an index, which
    // is then used to attach its data pointer in every list.
    handler->ClearAll();
    for (int i = 0; i < 2; ++i) {
        const int index = handler->AddItemToAll(UT_String::Formatted("Camera %d", i + 1));
        handler->SetDataInAll(index, &cameras[i]);
    }
    handler->SelectInAll(0);
    for (CameraList* list : {first, second}) {
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(1), "Camera 2");
        EXPECT_EQ(list->DataPtrAtIndex(1), &cameras[1]);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_TRUE(list->isEnabled());
    }

    // The user's choice in one list reaches the manager and both lists.
    first->setFocus();
    // Down moves the first list to row 1. The manager sees the choice come from that list and,
    // since row 1 carries data, copies the selection to the second list.
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(manager.choices, 1);
    EXPECT_EQ(manager.chosenFrom, first->impRef());
    EXPECT_EQ(first->currentIndex(), 1);
    EXPECT_EQ(second->currentIndex(), 1);

    // With a live manager, a request reaches UpdateCameraLists exactly once.
    CameraList_RequestUpdate();
    EXPECT_EQ(manager.refills, 1);

    // No cameras: every list empty and disabled, also after an update.
    handler->ClearAll();
    // The update pass must not re-enable lists that are empty.
    postUpdate();
    for (CameraList* list : {first, second}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
    }
}

TEST(PaletteControls, ToolManagerIsAbsentUntilMade)
{
    // No manager exists outside a test that makes one, so GetInstance is null here and again after
    // the inner scope ends.
    EXPECT_EQ(SP_ScenePlanningToolManager::GetInstance(), nullptr);
    {
        PaletteControlsToolManager manager;
        EXPECT_EQ(SP_ScenePlanningToolManager::GetInstance(), &manager);
    }
    EXPECT_EQ(SP_ScenePlanningToolManager::GetInstance(), nullptr);
    // Without a manager a request does nothing.
    CameraList_RequestUpdate();
}

TEST(PaletteControls, CoordinateFieldsReadWhatIsTyped)
{
    struct Case {
        const char* typed;
        int fieldUnit;
        const char* shown;
        double value;
        int inputUnit;
        int actions;
    };
    // Each case gives the typed text, the field's unit, the text shown after leaving, the value
    // read in the typed unit, that unit, and the number of actions sent. "1 in" in a centimetre
    // field shows 1 × 2.54 = "2.54 cm" but still reads 1 in inches, and 1234.5678 in shows 3135.80
    // cm. Retyping the shown "0.00 cm" sends nothing, while unparseable "abc" becomes 0 and still
    // sends once. A bare number takes the field's unit.
    const Case cases[] = {
        {"1 in", kUT_UnitCentimeters, "2.54 cm", 1, kUT_UnitInches, 1},
        {"3 S", kUT_UnitFieldsNS, "3.00 S", -3, kUT_UnitFieldsNS, 1},
        {"0.00 cm", kUT_UnitCentimeters, "0.00 cm", 0, kUT_UnitCentimeters, 0},
        {"abc", kUT_UnitCentimeters, "0.00 cm", 0, kUT_UnitCentimeters, 1},
        {"1234.5678 in", kUT_UnitCentimeters, "3135.80 cm", 1234.5678, kUT_UnitInches, 1},
        {"12345.67 wu", kUT_UnitInches, "29.63 in", 12345.67, kUT_UnitWorld, 1},
        {"5", kUT_UnitInches, "5.00 in", 5, kUT_UnitInches, 1},
    };
    for (const Case& c : cases) {
        PaletteControlHost host;
        auto* field = host.add(new UT_CoordinateTextField);
        auto* other = host.add(new QLineEdit);
        field->setUnit(c.fieldUnit);
        field->setDoubleValue(0);
        // A value set in code does not count as a change, so the action count reflects typing
        // only.
        ASSERT_FALSE(field->isValueChanged());
        int actions = 0;
        QObject::connect(field, &UT_CoordinateTextField::actionSent, [&] { ++actions; });
        ASSERT_TRUE(host.showAndActivate());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        // While edited, the field answers the typed value.
        if (c.actions && c.value != 0) {
            EXPECT_NEAR(field->doubleValueWithUnit(c.inputUnit), c.value, 1e-9) << c.typed;
        }
        // Moving focus away commits the edit, which reformats the text and sends the action.
        other->setFocus();
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
        EXPECT_NEAR(field->doubleValueWithUnit(c.inputUnit), c.value, 1e-9) << c.typed;
        EXPECT_EQ(field->inputUnit(), c.inputUnit) << c.typed;
        EXPECT_EQ(actions, c.actions) << c.typed;
    }
}

TEST(PaletteControls, FieldsSendNothingWhenEnteredAndLeft)
{
    PaletteControlHost host;
    auto* coordinate = host.add(new UT_CoordinateTextField);
    auto* angle = host.add(new UT_AngleTextField);
    auto* other = host.add(new QLineEdit);
    coordinate->setUnit(kUT_UnitInches);
    coordinate->setDoubleValue(5);
    angle->setDoubleValue(90);
    int actions = 0;
    QObject::connect(coordinate, &UT_CoordinateTextField::actionSent, [&] { ++actions; });
    QObject::connect(angle, &UT_AngleTextField::actionSent, [&] { ++actions; });
    ASSERT_TRUE(host.showAndActivate());
    // Return and focus-out with untouched text send nothing from either field.
    for (QLineEdit* field : {static_cast<QLineEdit*>(coordinate), static_cast<QLineEdit*>(angle)}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        other->setFocus();
    }
    EXPECT_EQ(actions, 0);

    // The value stays in its unit through a change of the shown unit.
    coordinate->setUnit(kUT_UnitCentimeters);
    coordinate->showUnit(true);
    EXPECT_EQ(coordinate->text(), "12.70 cm");
    EXPECT_DOUBLE_EQ(coordinate->doubleValueWithUnit(kUT_UnitInches), 5);

    // An angle field typed "1.5 rad" keeps radians, shows degrees.
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, "1.5 rad");
    EXPECT_DOUBLE_EQ(angle->doubleValueWithUnit(0), 90); // not the typed text
    other->setFocus();
    // 1.5 rad × 180/π ≈ 85.94 deg, and leaving the field sends its single action.
    EXPECT_EQ(angle->text(), "85.94 deg");
    EXPECT_EQ(actions, 1);
}

TEST(PaletteControls, StepperStepsFromTheTypedValue)
{
    PaletteControlHost host;
    auto* field = host.add(new QLineEdit("3"));
    auto* stepper = host.add(new ZVStepper);
    stepper->setFixedSize(15, 22);
    stepper->setRange(0, 100);
    stepper->setDoubleValue(3);
    stepper->setTarget(field);
    // The field pushes its committed text to the stepper, and the stepper writes each step back
    // into the field.
    QObject::connect(field, &QLineEdit::editingFinished, [&] { stepper->setDoubleValue(field->text().toDouble()); });
    QObject::connect(stepper, &ZVStepper::stepped, [&](double v) { field->setText(QString::number(v)); });
    ASSERT_TRUE(host.showAndActivate());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "7");
    // y 4 is in the upper half of the 22-pixel stepper, so it steps up from the uncommitted 7 to 8
    // and the field keeps focus. y 18, in the lower half, steps back down to 7.
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(7, 4));
    EXPECT_EQ(field->text(), "8");
    EXPECT_TRUE(field->hasFocus());
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(7, 18));
    EXPECT_EQ(field->text(), "7");
}

TEST(PaletteControls, SliderDragReportsShift)
{
    // Installed as an application-wide event filter for this test only, and removed at the end.
    QtCurrentEventTracker tracker;
    qApp->installEventFilter(&tracker);
    PaletteControlHost host;
    auto* slider = host.add(new SceneSlider);
    auto* mirror = host.add(new UT_AngleTextField);
    slider->setControl(mirror);
    slider->setFixedWidth(200);
    ASSERT_TRUE(host.showAndActivate());
    int started = 0;
    // &started serves only as the observer token for removal; the count is of drags started on
    // this slider.
    NSNotificationCenterRef::defaultCenter().addObserver(
        &started, [&](const NSNotification&) { ++started; }, "SceneSliderStartTrackNotification", slider);

    struct Case {
        Qt::KeyboardModifiers during;
        Qt::KeyboardModifiers atRelease;
        bool duringAnswer;
        bool afterAnswer;
    };
    // Shift held during the drag makes each action report multi-point. After release, the answer
    // follows the modifiers of the release event, so Shift let go before release ends as false.
    for (const Case& c : {Case{Qt::ShiftModifier, Qt::ShiftModifier, true, true},
                          Case{Qt::NoModifier, Qt::NoModifier, false, false},
                          Case{Qt::ShiftModifier, Qt::NoModifier, true, false}}) {
        std::vector<bool> seen;
        const auto connection = QObject::connect(slider, &SceneSlider::actionSent, [&] { seen.push_back(slider->isMutliPoint()); });
        const QPoint middle = slider->rect().center();
        QTest::mousePress(slider, Qt::LeftButton, c.during, middle);
        QTest::mouseMove(slider, middle + QPoint(40, 0));
        // QTest::mouseMove carries no buttons or modifiers, so a move holding the left button and
        // the case's modifiers is sent by hand.
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(60, 0)), slider->mapToGlobal(QPointF(middle + QPoint(60, 0))),
                         Qt::NoButton, Qt::LeftButton, c.during);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, c.atRelease, middle + QPoint(60, 0));
        QObject::disconnect(connection);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.duringAnswer);
        EXPECT_EQ(slider->isMutliPoint(), c.afterAnswer);
        // The companion shows the value at once.
        EXPECT_EQ(mirror->doubleValueWithUnit(0), slider->doubleValue());
        // Reset so that each case starts from the same value.
        slider->setDoubleValue(0);
    }
    EXPECT_EQ(started, 3);
    NSNotificationCenterRef::defaultCenter().removeObserver(&started);
    qApp->removeEventFilter(&tracker);
}

TEST(PaletteControls, PopupButtonsOpenTheirMenus)
{
    PaletteControlHost host;
    QMenu menu;
    menu.addAction("Entry");
    auto* popup = host.add(new PopupButton);
    auto* reshape = host.add(new ReshapePopupButton);
    popup->setPopupMenu(&menu);
    reshape->setPopupMenu(&menu);
    ASSERT_TRUE(host.showAndActivate());
    int popped = 0;
    int clicks = 0;
    // Both buttons share one menu, and each pop closes it after 20 ms so that the press can
    // finish.
    for (PopupButton* button : {popup, static_cast<PopupButton*>(reshape)}) {
        QObject::connect(button, &PopupButton::menuWillPopUp, [&](QMenu* m) {
            ++popped;
            QTimer::singleShot(20, m, [m] { m->close(); });
        });
        QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    }
    // A plain PopupButton opens its menu on a click and emits no clicked signal.
    QTest::mouseClick(popup, Qt::LeftButton);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(clicks, 0);

    // A reshape button clicked quickly is a plain button; held, a menu.
    EXPECT_EQ(reshape->holdMilliseconds(), 2 * QApplication::doubleClickInterval());
    QTest::mouseClick(reshape, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popped, 1);
    QTest::mousePress(reshape, Qt::LeftButton);
    // Held 200 ms past the hold time, the reshape button opens the menu and no click is counted.
    QTest::qWait(reshape->holdMilliseconds() + 200);
    QTest::mouseRelease(reshape, Qt::LeftButton);
    EXPECT_EQ(popped, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reshape->contextHelpTag(), -1100);
}
