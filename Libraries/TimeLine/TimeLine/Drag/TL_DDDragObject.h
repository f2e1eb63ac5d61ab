#pragma once

#include "Drag/TL_DragObject.h"
#include "Drop/DD_DraggedCells.h"

#include <memory>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DropReceiver;

// A timeline drag over the program's drag layer: the drag of the timeline's
// own selection (cells of a document), a drag dropped on a timeline view,
// or one only entering a view (its descriptor alone).
class TL_DDDragObject : public TL_DragObject {
public:
    TL_DDDragObject(const AS_CellIterator& selection, CAnimationSetObj* document);
    // Takes the drag object.
    TL_DDDragObject(DD_DragObject* dragObject, DD_DropReceiver* receiver);
    explicit TL_DDDragObject(DD_DragObjectDescriptor* descriptor);
    ~TL_DDDragObject() override;

    DD_DragObject* GetDDObject() const { return m_dragObject.get(); }
    DD_DragObjectDescriptor* GetDescriptor() const { return m_descriptor; }
    DD_DropReceiver* GetReceiver() const { return m_receiver; }
    CAnimationSetObj* GetDocument() const { return m_document; }

    // What the drag took, noted when it started: the drop may change the
    // scene before the source removes what was moved, so the source goes by
    // level ids, never by positions.
    void SetDraggedCells(int sceneId, std::vector<DD_DraggedCells::Span> spans);
    void SetDraggedLevels(std::vector<int> levelIds) { m_draggedLevels = std::move(levelIds); }
    int GetSceneId() const { return m_sceneId; }
    const std::vector<DD_DraggedCells::Span>& GetDraggedCells() const { return m_draggedCells; }
    const std::vector<int>& GetDraggedLevels() const { return m_draggedLevels; }

private:
    std::unique_ptr<DD_DragObject> m_dragObject;
    DD_DragObjectDescriptor* m_descriptor = nullptr;
    DD_DropReceiver* m_receiver = nullptr;
    CAnimationSetObj* m_document = nullptr;
    int m_sceneId = -1;
    std::vector<DD_DraggedCells::Span> m_draggedCells;
    std::vector<int> m_draggedLevels;
};
