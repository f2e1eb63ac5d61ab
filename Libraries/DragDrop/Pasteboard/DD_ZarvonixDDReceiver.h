#pragma once

#include "Pasteboard/DD_Pasteboard.h"

#include <cstdint>
#include <memory>

class DD_DragObjectDescriptor;
class DD_DropReceiver;
class DD_ZarvonixDDSource;

// A drag over a view at one moment, as the window system tells it.
struct DD_DraggingInfo {
    DD_Pasteboard* pasteboard = nullptr;
    // In the view's coordinates.
    double x = 0;
    double y = 0;
    // The operations the source allows (1 copy, 2 link, 16 move, ...).
    uint32_t sourceOperationMask = 0;
    // The source view of a drag inside the program; null for other programs.
    DD_ZarvonixDDSource* source = nullptr;
};

// The drop-target side of a view: reads the dragged descriptor when a drag
// enters, asks the view's engine receiver what it accepts, and at the drop
// hands the descriptor and the payload to it. It keeps the descriptor of the
// drag over the view and the receiver's acceptance. The modifier keys are
// those of the event being handled.
class DD_ZarvonixDDReceiver {
public:
    explicit DD_ZarvonixDDReceiver(DD_DropReceiver* receiver) : m_receiver(receiver) {}
    ~DD_ZarvonixDDReceiver();
    DD_ZarvonixDDReceiver(const DD_ZarvonixDDReceiver&) = delete;
    DD_ZarvonixDDReceiver& operator=(const DD_ZarvonixDDReceiver&) = delete;

    DD_DropReceiver* GetDropReceiver() const { return m_receiver; }
    DD_DragObjectDescriptor* GetDragObjectDescriptor() const { return m_descriptor; }
    // Takes the descriptor (null allowed) and deletes the one held before.
    void SetDragObjectDescriptor(DD_DragObjectDescriptor* descriptor);
    // 0 nothing, 1 all, 2 some of the drag over the view is acceptable.
    int GetDropRenderMode() const { return m_dropRenderMode; }
    void SetDropRenderMode(int mode) { m_dropRenderMode = mode; }

    // Each answers the drag operation (0 none).
    uint32_t DraggingEntered(const DD_DraggingInfo& info);
    uint32_t DraggingUpdated(const DD_DraggingInfo& info);
    void DraggingExited(const DD_DraggingInfo& info);
    bool PrepareForDragOperation(const DD_DraggingInfo&) { return true; }
    // Reads the descriptor afresh, and the payload directly from a source in
    // the program or else from the pasteboard.
    bool PerformDragOperation(const DD_DraggingInfo& info);

private:
    DD_DropReceiver* const m_receiver;
    DD_DragObjectDescriptor* m_descriptor = nullptr;
    int m_dropRenderMode = 0;
};
