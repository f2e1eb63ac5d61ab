// The shortcut tables of the drawing and scene views, read from Qt key
// events as the views read them.
#include "CanvasViews/CanvasShortcuts.h"

#include "Events/NSEventModifiers.h"
#include "QtEventModifiers.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads key events the way the canvas views do and checks the shortcut tables of the drawing and
// scene views against them. The helper turns a Qt key and its modifiers into the table's character
// and, through the host modifier mapping, into modifier flags. It looks them up in the scene or
// drawing table and gives an empty string when nothing matches. The table shows that a shortcut
// needs its exact modifiers: one extra or missing modifier finds no action.
std::string CanvasViewShortcutTests_action(bool scene, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    const char* action = CanvasShortcuts_action(scene ? CanvasShortcuts_sceneView() : CanvasShortcuts_drawingView(),
        CanvasShortcuts_character(event), NSEventRef_modifierFlagsFromHost(QtHostModifiers(modifiers)));
    // A null action means no entry; turning it into "" lets the cases compare it as a string.
    return action ? action : "";
}

// The same key leads to different actions under different modifiers and in the two views, as 1 and
// 2 show. 0 leads to onSceneMode: only in the drawing view and 9 to onDrawingMode: only in the
// scene view, and Backspace and Delete clear only in the drawing view.
TEST(CanvasViewShortcuts, KeysAndModifiersTable)
{
    // Ctrl plays Command, Alt plays Option, Meta plays Control.
    struct Case {
        bool scene;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* action;
    } cases[] = {
        {false, Qt::Key_Z, Qt::NoModifier, "onZoomOut:"},
        {false, Qt::Key_Z, Qt::ShiftModifier, "onResetCanvasZoom:"},
        {false, Qt::Key_Z, Qt::ControlModifier, ""},
        {false, Qt::Key_X, Qt::NoModifier, "onZoomIn:"},
        {false, Qt::Key_1, Qt::ControlModifier, "onSelectTool:"},
        {false, Qt::Key_1, Qt::NoModifier, "onCommandDrawingCycleSelect:"},
        {false, Qt::Key_1, Qt::AltModifier, ""},
        {false, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, ""},
        {false, Qt::Key_Space, Qt::ShiftModifier, "onResetCanvasCenter:"},
        {false, Qt::Key_Space, Qt::NoModifier, ""},
        {false, Qt::Key_Space, Qt::ShiftModifier | Qt::MetaModifier, ""},
        {false, Qt::Key_L, Qt::AltModifier, "onAutoLightTable:"},
        {false, Qt::Key_L, Qt::NoModifier, ""},
        {false, Qt::Key_0, Qt::NoModifier, "onSceneMode:"},
        {false, Qt::Key_9, Qt::NoModifier, ""},
        {false, Qt::Key_Backspace, Qt::NoModifier, "clear:"},
        {false, Qt::Key_Delete, Qt::NoModifier, "clear:"},
        {false, Qt::Key_Q, Qt::ShiftModifier, "onPreviousDrawingToggle:"},
        {true, Qt::Key_2, Qt::AltModifier, "onSceneRotateTool:"},
        {true, Qt::Key_2, Qt::NoModifier, "onCommandSceneCycleRotate:"},
        {true, Qt::Key_2, Qt::ControlModifier, ""},
        {true, Qt::Key_9, Qt::NoModifier, "onDrawingMode:"},
        {true, Qt::Key_0, Qt::NoModifier, ""},
        {true, Qt::Key_C, Qt::NoModifier, ""},
        {true, Qt::Key_Delete, Qt::NoModifier, ""},
        {true, Qt::Key_Space, Qt::ShiftModifier, "onResetCanvasCenter:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasViewShortcutTests_action(c.scene, c.key, c.modifiers), c.action)
            << (c.scene ? "scene " : "drawing ") << c.key << " " << int(c.modifiers);
}

} // namespace
