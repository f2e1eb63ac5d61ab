#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DropReceiver.h"

#include <cstdint>
#include <vector>

class CAnimationSetObj;
class CM_BaseColorObj;
class DS_StaticLightTableControl;
class DS_StaticLightTableElement;

// Where the static light table panel puts its cells: entries run down the
// first column, then down the next.
struct DS_SLTLayout {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t RowOf(int32_t index) const { return rows > 0 ? index % rows : 0; }
    int32_t ColumnOf(int32_t index) const { return rows > 0 ? index / rows : 0; }
};

// `count` cells of `cellHeight` plus `spacing` in a frame `frameHeight` high.
// A frame shorter than one cell still gets one row; no entries, no cells.
DS_SLTLayout DS_SLTLayout_compute(int32_t count, double frameHeight, double cellHeight, double spacing);

// The engine side of the static light table panel: the panel's order of the
// pinned drawings (the control owns them), kept in step with the project's
// change records. Drawings dragged in from the exposure sheet are pinned,
// and a colour change renders every thumbnail again.
class DS_SLTViewImpl : public DD_DropReceiver,
                       public CM_ColorEditorObserverInterface,
                       public AS_DopeSheetObserverInterface {
public:
    // `view` is the window side's matrix, told to lay out again (may be null).
    explicit DS_SLTViewImpl(void* view = nullptr);
    ~DS_SLTViewImpl() override;
    DS_SLTViewImpl(const DS_SLTViewImpl&) = delete;
    DS_SLTViewImpl& operator=(const DS_SLTViewImpl&) = delete;

    // Attaches to the project (its pins in key order) or, with null, detaches.
    void SetDocument(CAnimationSetObj* document);
    CAnimationSetObj* GetDocument() const { return m_document; }

    int32_t Count() const { return int32_t(m_entries.size()); }
    DS_StaticLightTableElement* GetElement(int32_t index) const;
    // Pins the drawing runs of the current cell's selected range, column by
    // column, or the current cell's drawing without a range.
    void AddSelection();
    void Remove();
    void RemoveAll();
    void SetSelection(int32_t index);
    // Exchanges two entries; the drawings' layering (key order) stays.
    void Swap(int32_t i, int32_t j);
    void SetOverlayAll(bool overlay);
    void SetVisibleAll(bool visible);
    // On the selected entry; nothing without one.
    void ToggleVisibleSelected();
    void ShowOnlySelected();
    void ToggleOverlaySelected();
    // Fresh thumbnails of edited drawings; true when one changed.
    bool UpdateThumbnails();

    // A drag of exposure-sheet cells links: what is pinned is the sheet's
    // selection, not the dragged data.
    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject) override;

    void OnColorEditorUpdate(const OB_ObservableUpdateData& data) override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

private:
    DS_StaticLightTableElement* Selected() const;
    bool Pin(class AS_DopeSheetCellIterator& cells, int32_t sceneId);
    void Recalc();
    void RemoveLevel(const void* level);
    void RemoveKey(int32_t sceneId, int32_t levelId, int32_t drawingKey);

    std::vector<DS_StaticLightTableElement*> m_entries;
    CAnimationSetObj* m_document = nullptr;
    DS_StaticLightTableControl* m_control = nullptr;
    void* m_view;
    DD_DragMessage m_lastDragMessage;
};

