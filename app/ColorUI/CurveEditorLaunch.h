#pragma once

#include <cstdint>
#include <functional>

// How the property bar's curve tabs open the curve editor dialogs. The tabs
// know only these entry points; the dialogs install their runners when the
// program starts, so the tabs do not depend on the editors' classes. With no
// runner installed, an edit button does nothing.

// Runs the value curve editor modally on curve type 0-4 of the selection.
using CurveEditorValueRunner = std::function<void(int32_t type)>;
// Runs the path curve editor modally on type 5 (motion path) or 6 (pivot
// path), starting on an axis (0 east-west, 1 north-south, 2 front-back).
using CurveEditorPathRunner = std::function<void(int32_t type, int32_t initialAxis)>;

// Install a runner; each returns the one it replaces.
CurveEditorValueRunner CurveEditor_setValueRunner(CurveEditorValueRunner runner);
CurveEditorPathRunner CurveEditor_setPathRunner(CurveEditorPathRunner runner);

void CurveEditor_runValueEditor(int32_t type);
void CurveEditor_runPathEditor(int32_t type, int32_t initialAxis);

// Posted by the running path editor whenever its axis changes; the integer
// under the column key is the selected column of its axis buttons (0
// north-south, 1 east-west, 2 front-back).
inline constexpr const char* kCurveEditorProjectionChanged = "Spline3DProjectionChanged";
inline constexpr const char* kCurveEditorProjectionColumnKey = "SelectedColumn";
