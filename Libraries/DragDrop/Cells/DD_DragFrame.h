#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

// One dragged cell of a drawing level: the drawing's name (by which a paste
// recognises cells showing the same drawing), the cell's note, and, for the
// first cell of a drawing in a copy, a store holding the drawing inline.
class DD_DragFrame : public CPersistentObjBase {
public:
    DD_DragFrame() = default;
    DD_DragFrame(CPersistentObjBase* data, bool ownsData, const UT_String& drawingName, const UT_String& cellName);
    ~DD_DragFrame() override;
    DD_DragFrame(const DD_DragFrame&) = delete;
    DD_DragFrame& operator=(const DD_DragFrame&) = delete;

    // No-data flag, the data as a tagged object, drawing name, cell name (the
    // cell name only in archives above version 25).
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual UT_String GetDrawingName() const { return m_drawingName; }
    virtual UT_String GetCellName() const { return m_cellName; }
    // The names the level code uses for the same two.
    UT_String GetName() const { return GetDrawingName(); }
    UT_String GetNote() const { return GetCellName(); }

    // Null, or (in practice) a DD_DragDataStore; the frame keeps it.
    CPersistentObjBase* GetData() const { return m_data; }
    // The caller takes the data over.
    CPersistentObjBase* DetachData();

private:
    UT_String m_drawingName;
    UT_String m_cellName;
    CPersistentObjBase* m_data = nullptr;
    bool m_ownsData = false;
};
