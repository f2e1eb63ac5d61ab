#pragma once

// Opaque handles of the window system's objects as the engine holds them.
// The engine stores and passes them but never looks inside; only the Qt side
// of the platform layer turns them back into its widgets and screens. None of
// the plain functions checks its handle; a null handle gives zero, null or
// no effect.
struct NSViewObject;
struct NSWindowObject;
struct NSScreenObject;

using NSViewRef = NSViewObject*;
using NSWindowRef = NSWindowObject*;
using NSScreenRef = NSScreenObject*;
