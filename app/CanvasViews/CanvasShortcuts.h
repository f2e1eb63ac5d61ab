#pragma once

#include <cstdint>
#include <span>

class QKeyEvent;

// The single-key shortcuts of a canvas view: a key (its character without
// the modifiers, Shift included: Shift with "z" is "Z") and a modifier rule
// mapped to the action the view sends along the responder chain.
struct CanvasShortcut {
    // Which of Control, Command and Option must be down; the others must be
    // up. Shift is never looked at: it is part of the character.
    enum Modifiers : std::uint8_t { kNone, kCommand, kOption, kShiftOnly };
    char32_t key;
    Modifiers modifiers;
    const char* action;
};

// The forward-delete function key's character.
inline constexpr char32_t kCanvasShortcutForwardDelete = 63272;

// The key's character as the shortcut tables read it; 0 when it has none.
char32_t CanvasShortcuts_character(const QKeyEvent& event);

// The action of the key under the modifier flags (NS...KeyMask bits), or
// null when the table maps it to nothing.
const char* CanvasShortcuts_action(std::span<const CanvasShortcut> table, char32_t key, std::uint32_t flags);

// The tables of the drawing view and of the scene views.
std::span<const CanvasShortcut> CanvasShortcuts_drawingView();
std::span<const CanvasShortcut> CanvasShortcuts_sceneView();
