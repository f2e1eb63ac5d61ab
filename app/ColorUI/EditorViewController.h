#pragma once

#include "ColorUI/OnlyView.h"

#include <QPointF>
#include <QRectF>

class EditorView;

// What the curve editor view asks of the dialog that owns the curve. The
// view never changes the curve itself: every edit goes through these, and
// the dialog rebuilds the view's world path afterwards.
class EditorViewController : public OnlyViewDelegate {
public:
    // Adds a key at the view's selected frame / removes the view's selected key.
    virtual void onAddPoint(EditorView* sender) = 0;
    virtual void onRemovePoint(EditorView* sender) = 0;
    // The selected key's new value, in stored units; its frame never changes.
    virtual void moveKeyPointTo(float value) = 0;
    // Handle 0 outgoing, 1 incoming, of the selected key; world units with y
    // stored; constraint 1 while Alt (Option) is held.
    virtual void moveControlPoint(int handle, QPointF world, int constraint) = 0;
    virtual QRectF rectForControlPoint(int handle) = 0;
    // The selection changed: show it in the fields.
    virtual void updateValues() = 0;
    // A drag of a key or handle ended.
    virtual void onMouseUp() = 0;
};
