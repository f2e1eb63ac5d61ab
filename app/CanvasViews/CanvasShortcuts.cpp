/*
 * Maps Qt key events to action names for the drawing and scene views. CanvasShortcuts_character
 * turns the event into one character, or 0 when there is none. CanvasShortcuts_action then scans a
 * table for the first row whose character and modifier rule both match the flags. The two tables
 * are constant arrays handed out as spans.
 */
#include "CanvasViews/CanvasShortcuts.h"

#include "Events/NSEventModifiers.h"

#include <QKeyEvent>

namespace {

using CanvasShortcutsRow = CanvasShortcut;
constexpr auto kCanvasShortcutsNone = CanvasShortcut::kNone;
constexpr auto kCanvasShortcutsCommand = CanvasShortcut::kCommand;
constexpr auto kCanvasShortcutsOption = CanvasShortcut::kOption;
constexpr auto kCanvasShortcutsShift = CanvasShortcut::kShiftOnly;

// The first match wins. Because each rule demands an exact set of Control, Command and Option, a
// digit's Command row and plain row never both match. Uppercase rows are the Shifted letters,
// since character() returns uppercase with Shift held. Backspace (127) and forward delete both map
// to clear.
constexpr CanvasShortcutsRow kCanvasShortcutsDrawing[] = {
    {U'1', kCanvasShortcutsCommand, "onSelectTool:"},
    {U'1', kCanvasShortcutsNone, "onCommandDrawingCycleSelect:"},
    {U'2', kCanvasShortcutsCommand, "onBrushTool:"},
    {U'2', kCanvasShortcutsNone, "onCommandDrawingCycleBrush:"},
    {U'3', kCanvasShortcutsCommand, "onPaintTool:"},
    {U'3', kCanvasShortcutsNone, "onCommandDrawingCyclePaint:"},
    {U'4', kCanvasShortcutsCommand, "onEraserTool:"},
    {U'4', kCanvasShortcutsNone, "onCommandDrawingCycleEraser:"},
    {U'5', kCanvasShortcutsCommand, "onZoomTool:"},
    {U'5', kCanvasShortcutsNone, "onCommandDrawingCycleZoom:"},
    {U'0', kCanvasShortcutsNone, "onSceneMode:"},
    {U'g', kCanvasShortcutsNone, "onGridOnOff:"},
    {U'q', kCanvasShortcutsNone, "onPreviousDrawingCycle:"},
    {U'Q', kCanvasShortcutsNone, "onPreviousDrawingToggle:"},
    {U'w', kCanvasShortcutsNone, "onNextDrawingCycle:"},
    {U'W', kCanvasShortcutsNone, "onNextDrawingToggle:"},
    {U'l', kCanvasShortcutsOption, "onAutoLightTable:"},
    {U'a', kCanvasShortcutsNone, "onPrevFrame:"},
    {U's', kCanvasShortcutsNone, "onNextFrame:"},
    {U'p', kCanvasShortcutsNone, "onPlay:"},
    {U't', kCanvasShortcutsNone, "onStop:"},
    {U'x', kCanvasShortcutsNone, "onZoomIn:"},
    {U'z', kCanvasShortcutsNone, "onZoomOut:"},
    {U'Z', kCanvasShortcutsNone, "onResetCanvasZoom:"},
    {U'c', kCanvasShortcutsNone, "onRotateClockwise:"},
    {U'v', kCanvasShortcutsNone, "onRotateCounterClockwise:"},
    {U'C', kCanvasShortcutsNone, "onResetCanvasRotation:"},
    {U' ', kCanvasShortcutsShift, "onResetCanvasCenter:"},
    {U'n', kCanvasShortcutsNone, "onCenterOnMouse:"},
    {char32_t(127), kCanvasShortcutsNone, "clear:"},
    {kCanvasShortcutForwardDelete, kCanvasShortcutsNone, "clear:"},
};

// Tool picks here use Option where the drawing table uses Command.
constexpr CanvasShortcutsRow kCanvasShortcutsScene[] = {
    {U'1', kCanvasShortcutsOption, "onSceneSelectTool:"},
    {U'1', kCanvasShortcutsNone, "onCommandSceneCycleSelect:"},
    {U'2', kCanvasShortcutsOption, "onSceneRotateTool:"},
    {U'2', kCanvasShortcutsNone, "onCommandSceneCycleRotate:"},
    {U'3', kCanvasShortcutsOption, "onSceneControlPointTool:"},
    {U'3', kCanvasShortcutsNone, "onCommandSceneCycleMotion:"},
    {U'4', kCanvasShortcutsOption, "onSceneMagnifierTool:"},
    {U'4', kCanvasShortcutsNone, "onCommandSceneCycleZoom:"},
    {U'9', kCanvasShortcutsNone, "onDrawingMode:"},
    {U'x', kCanvasShortcutsNone, "onZoomIn:"},
    {U'z', kCanvasShortcutsNone, "onZoomOut:"},
    {U'Z', kCanvasShortcutsNone, "onResetCanvasZoom:"},
    {U' ', kCanvasShortcutsShift, "onResetCanvasCenter:"},
    {U'n', kCanvasShortcutsNone, "onCenterOnMouse:"},
};

bool CanvasShortcuts_matches(CanvasShortcut::Modifiers rule, std::uint32_t flags)
{
    // Only Control, Command and Option are compared, so any held Control fails every rule.
    const std::uint32_t held = flags & (NSControlKeyMask | NSCommandKeyMask | NSAlternateKeyMask);
    switch (rule) {
    case CanvasShortcut::kNone:
        return held == 0;
    case CanvasShortcut::kCommand:
        return held == NSCommandKeyMask;
    case CanvasShortcut::kOption:
        return held == NSAlternateKeyMask;
    case CanvasShortcut::kShiftOnly:
        // Plain space matches no row in either table; Shift must be down with nothing else.
        return held == 0 && (flags & NSShiftKeyMask) != 0;
    }
    // Reached only for a value outside the four rules.
    return false;
}

} // namespace

char32_t CanvasShortcuts_character(const QKeyEvent& event)
{
    const int key = event.key();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // The key code, not the text: with Control or Alt down the text is a
    // control character or empty.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char32_t((shift ? U'A' : U'a') + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return char32_t(U'0' + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Space:
        return U' ';
    case Qt::Key_Backspace:
        return char32_t(127);
    case Qt::Key_Delete:
        return kCanvasShortcutForwardDelete;
    default:
        break;
    }
    const QString text = event.text();
    // Any other key falls back to the first character of its text, if printable.
    if (!text.isEmpty() && text.at(0).isPrint())
        return char32_t(text.at(0).unicode());
    return 0;
}

const char* CanvasShortcuts_action(std::span<const CanvasShortcut> table, char32_t key, std::uint32_t flags)
{
    // Keeps a key with no character from ever matching a row.
    if (key == 0)
        return nullptr;
    for (const CanvasShortcut& row : table)
        if (row.key == key && CanvasShortcuts_matches(row.modifiers, flags))
            return row.action;
    return nullptr;
}

std::span<const CanvasShortcut> CanvasShortcuts_drawingView() { return kCanvasShortcutsDrawing; }

std::span<const CanvasShortcut> CanvasShortcuts_sceneView() { return kCanvasShortcutsScene; }
