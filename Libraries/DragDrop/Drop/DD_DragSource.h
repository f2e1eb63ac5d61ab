#pragma once

class DD_DragObject;
class DD_ZarvonixDDSource;
struct DS_CellRange;

// Starts a drag: resets the last-drop result, puts the descriptor on the
// view's drag pasteboard and promises the payload. The drag object must
// outlive the window system's drag. Pass declare = false when the view has
// put a type of its own on the pasteboard already.
class DD_DragSource {
public:
    virtual ~DD_DragSource() = default;
    // The offered operations are the view's answer to the window system; the
    // drag object's mask says the same.
    virtual void StartDrag(DD_ZarvonixDDSource* view, const DS_CellRange& operations, DD_DragObject* dragObject,
                           bool declare);
    // True while the drag object holds no payload.
    virtual bool IsDataPending(DD_DragObject* dragObject);
    // The bridge sets no drag image; the view makes its own.
    virtual bool ProvidesDragImage() { return false; }
};
