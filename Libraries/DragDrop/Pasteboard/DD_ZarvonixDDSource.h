#pragma once

#include "Pasteboard/DD_Pasteboard.h"

class DD_DragObject;

// The drag-source side of a view: puts a drag's descriptor on the drag
// pasteboard, promises its payload and writes it when a receiver asks. It
// holds the drag object for the length of its own drag; the exposure sheet's
// view owns it (and deletes it once its payload is written), the others only
// point to it.
class DD_ZarvonixDDSource : public DD_PasteboardOwner {
public:
    explicit DD_ZarvonixDDSource(bool ownsDragObject = false) : m_ownsDragObject(ownsDragObject) {}
    virtual ~DD_ZarvonixDDSource();
    DD_ZarvonixDDSource(const DD_ZarvonixDDSource&) = delete;
    DD_ZarvonixDDSource& operator=(const DD_ZarvonixDDSource&) = delete;

    // The pasteboard of the drag this view starts; forgotten by EndDrag.
    void SetDragPasteboard(DD_Pasteboard* pasteboard) { m_dragPasteboard = pasteboard; }
    DD_Pasteboard* GetDragPasteboard() const { return m_dragPasteboard; }

    // Declares (the only type) or adds the descriptor type and sets its bytes.
    bool AddDescriptorData(const DD_PasteboardBytes& bytes, bool declare);
    // Promises the payload type and holds the drag object.
    bool AddDragObjectData(DD_DragObject* dragObject);
    // Fulfils the payload promise; any other type is not this view's.
    void ProvideDataForType(DD_Pasteboard& pasteboard, const std::string& type) override;

    // Only one drag object at a time.
    void CacheDragObject(DD_DragObject* dragObject);
    // The payload bytes; the view then no longer holds the drag object.
    std::optional<DD_PasteboardBytes> ReleaseCachedDragData();
    // The payload bytes, keeping the drag object; empty when none is held.
    std::optional<DD_PasteboardBytes> DirectDragData() const;
    bool HoldsDragObject() const { return m_dragObject != nullptr; }
    // When the view's drag is over: forgets the pasteboard and the drag object.
    void EndDrag();

private:
    void ForgetDragObject();

    DD_Pasteboard* m_dragPasteboard = nullptr;
    DD_DragObject* m_dragObject = nullptr;
    const bool m_ownsDragObject;
};

// The source side's plain functions, which the engine's drag source calls.
bool DD_SourceBridge_addDescriptorData(DD_ZarvonixDDSource* view, const DD_PasteboardBytes& bytes, bool declare);
bool DD_SourceBridge_addDragObjectData(DD_ZarvonixDDSource* view, DD_DragObject* dragObject);
