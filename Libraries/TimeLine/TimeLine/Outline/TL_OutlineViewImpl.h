#pragma once

#include "Drop/DD_DropReceiver.h"
#include "Types/NSHandles.h"

class DD_ZarvonixDDSource;
class TL_DDDragObject;
class TL_DDDragObjectTypes;
class TL_LayerList;

// The engine behind the layer outline: the drop receiver of drags from
// elsewhere (the outline's data source then drops what it holds on the
// layers) and the source of a drag of the selected layers with their
// descendants, one undo group from start to end.
class TL_OutlineViewImpl : public DD_DropReceiver {
public:
    TL_OutlineViewImpl() = default;
    ~TL_OutlineViewImpl() override;
    TL_OutlineViewImpl(const TL_OutlineViewImpl&) = delete;
    TL_OutlineViewImpl& operator=(const TL_OutlineViewImpl&) = delete;

    // Option moves, Control links, neither copies.
    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    void DragExited() override;
    // Keeps what was dropped for the data source; always true.
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject) override;

    virtual void StartDrag(NSViewRef view);
    virtual void EndDrag();

    void SetLayerList(TL_LayerList* list) { m_layerList = list; }
    TL_DDDragObject* GetDragObject() const { return m_dragObject; }
    void AddAcceptedTypes(const TL_DDDragObjectTypes& types);
    // The outline's own rows dropped on itself: the group closes as a move
    // that leaves nothing to delete.
    void ResetDragState();
    // The window side of the outline, which carries the platform drag.
    void SetDragSource(DD_ZarvonixDDSource* source) { m_dragSource = source; }
    bool IsDragging() const { return m_dragging != 0; }

private:
    TL_DDDragObject* m_dragObject = nullptr;
    TL_LayerList* m_layerList = nullptr;
    int m_dragging = 0;
    DD_ZarvonixDDSource* m_dragSource = nullptr;
};
