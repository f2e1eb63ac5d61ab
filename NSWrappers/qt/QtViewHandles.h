#pragma once

#include "Types/NSHandles.h"

class QWidget;
class QScreen;

// Handles are the widgets and screens themselves: a view is any widget, a
// window is a top-level widget.
inline QWidget* QtViewWidget(NSViewRef view) { return reinterpret_cast<QWidget*>(view); }
inline QWidget* QtWindowWidget(NSWindowRef window) { return reinterpret_cast<QWidget*>(window); }
inline QScreen* QtScreen(NSScreenRef screen) { return reinterpret_cast<QScreen*>(screen); }
inline NSViewRef QtViewRef(QWidget* widget) { return reinterpret_cast<NSViewRef>(widget); }
inline NSWindowRef QtWindowRef(QWidget* widget) { return reinterpret_cast<NSWindowRef>(widget); }
inline NSScreenRef QtScreenRef(QScreen* screen) { return reinterpret_cast<NSScreenRef>(screen); }

// The view that has the drawing focus (NSViewRef_cacheFocusViewImageInRect);
// the focus lock of the graphics contexts sets it and clears it with null.
void QtViews_setFocusView(QWidget* view);
QWidget* QtViews_focusView();

class QRect;
// The rectangle (window pixels) a window keeps a cached image of
// (NSViewRef_cacheImage); empty when it keeps none.
QRect QtWindowImageCache_cachedRect(QWidget* window);
