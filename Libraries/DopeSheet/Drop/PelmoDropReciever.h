#pragma once

#include "Bridge/CPelmoTableInterface.h"
#include "Drop/DD_DropReceiver.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <string>

class DS_PelmoGridObservable;

// The exposure-sheet table's drop target. While a drag moves it decides
// from the current scene's columns whether the cell under the pointer takes
// it, and how; the table draws that decision. A drop is only reported to the
// grid's observers: the sheet that observes the grid carries it out.
class PelmoDropReciever : public DD_DropReceiver {
public:
    // Neither is owned.
    PelmoDropReciever(DS_PelmoGridObservable* gridObservable, CPelmoTableRef table);

    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    void DragExited() override;
    // True when the drop was reported.
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject) override;

    // Bracket a drag of this sheet's own cells.
    void DragStarted();
    void DragFinished();

    // The column before which a new one would open, or -1.
    int32_t GetInsertColumn() const { return m_insertColumn ? m_targetColumn : -1; }
    // The one cell the drag would land on, or an empty rectangle.
    RECT GetDropCellRect() const;
    int32_t IsOverwriteDrag() const { return m_overwriteDrag; }

    int32_t GetTargetColumn() const { return m_targetColumn; }
    int32_t GetTargetRow() const { return m_targetRow; }
    int32_t IsAccepted() const { return m_accepted; }

private:
    void HitTest(const DD_DragMessage& message);
    bool TargetInSelection() const;
    bool Matches(DS_CellRange& answer, DD_DragObjectDescriptor* descriptor);
    void ClearTarget();

    DS_PelmoGridObservable* m_gridObservable;
    CPelmoTableRef m_table;
    std::string m_columnTags;
    std::string m_levelTags;
    std::string m_fileTag;
    int32_t m_levelDrag = 0;
    int32_t m_fileDrag = 0;
    int32_t m_internalDrag = 0;
    int32_t m_targetColumn = -1;
    int32_t m_targetRow = -1;
    int32_t m_insertColumn = 0;
    int32_t m_shiftKey = 0;
    int32_t m_accepted = 0;
    int32_t m_overwriteDrag = 0;
};
