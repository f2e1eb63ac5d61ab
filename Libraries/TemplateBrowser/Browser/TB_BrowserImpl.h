#pragma once

#include "Drop/DD_DropReceiver.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>

class DD_DragObject;
class DD_ZarvonixDDSource;
class TB_CatalogNode;
class TB_Node;
class UT_UndoRedoManager;

// The engine behind the template browser view: the view's drop receiver,
// which adds dropped levels, templates and media files to the catalog under
// the pointer, and its drag source, which drags a template or file out and,
// when the drag ends as a move, deletes it from its catalog. Every edit is a
// node command of the open project's history; a drag from the browser is
// one history entry ("Copy", "Move" or "Link") holding whatever the drop
// target recorded and the deletion. With no project open, drops and drags
// are refused.
class TB_BrowserImpl : public DD_DropReceiver {
public:
    // `view` is what the browser functions of the bridge are asked about;
    // `dragSource` is the view's drag-source side (none: drags are prepared
    // but nothing is put on a pasteboard).
    explicit TB_BrowserImpl(void* view, DD_ZarvonixDDSource* dragSource = nullptr);
    ~TB_BrowserImpl() override;
    TB_BrowserImpl(const TB_BrowserImpl&) = delete;
    TB_BrowserImpl& operator=(const TB_BrowserImpl&) = delete;

    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    void DragExited() override {}
    // True when an entry was added. A refused drop leaves the last-drop
    // result reset, so the drag's source never deletes what it dragged.
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject) override;
    // 1 when the levels, else the first file, else the whole drag is of the
    // accepted kinds throughout; otherwise 0.
    int CanAccept(const DD_DragObjectDescriptor* descriptor) override;

    // Prepares the drag of a node: 1 when the view may run it (a catalog
    // prepares nothing and answers 1 too), 0 when the node gives no drag
    // object (it was reported) or no project is open.
    int BeginDrag(TB_Node* node);
    // After every BeginDrag: a move deletes the dragged entry (a read-only
    // one is kept and the drag counts as a copy), and the history's group is
    // closed under the operation or cancelled.
    void EndDrag();
    TB_CatalogNode* CatalogAtPoint(int x, int y);

    bool IsDraggingFromHere() const { return m_draggingFromHere != 0; }
    DD_DragObject* GetDragObject() const { return m_dragObject.get(); }

private:
    DS_CellRange DropOperation(const DD_DragMessage& message, bool overCatalog) const;
    void SetDragObject(DD_DragObject* dragObject);

    int32_t m_draggingFromHere = 0;
    int32_t m_dragFailed = 0;
    // The dragged entry is found again by its path under its root when the
    // drag ends: the drop may have changed the tree meanwhile.
    TB_Node* m_draggedRoot = nullptr;
    UT_String m_draggedPath;
    UT_String m_draggedName;
    void* m_view;
    DD_ZarvonixDDSource* m_dragSource;
    std::unique_ptr<DD_DragObject> m_dragObject;
    // The history whose group BeginDrag opened, while it is open.
    UT_UndoRedoManager* m_groupHistory = nullptr;
};

// The view's entry points.
TB_BrowserImpl* TB_BrowserImpl_create(void* view, DD_ZarvonixDDSource* dragSource = nullptr);
void TB_BrowserImpl_delete(TB_BrowserImpl* engine);
int TB_BrowserImpl_beginDrag(TB_BrowserImpl* engine, TB_Node* node);
void TB_BrowserImpl_endDrag(TB_BrowserImpl* engine);
