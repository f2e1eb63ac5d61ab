/*
 * Holds one dragged frame's drawing and cell names and an optional data object. The frame deletes
 * that object only while it owns it. DetachData hands the object over and gives up ownership. Load
 * replaces any owned object with the one it reads, and reads the cell name only from archives
 * above version 25. Save always writes the cell name.
 */
#include "Cells/DD_DragFrame.h"

#include "Archive/DB_Archive.h"

DD_DragFrame::DD_DragFrame(CPersistentObjBase* data, bool ownsData, const UT_String& drawingName,
                           const UT_String& cellName)
    : m_drawingName(drawingName), m_cellName(cellName), m_data(data), m_ownsData(data && ownsData)
{
}

DD_DragFrame::~DD_DragFrame()
{
    if (m_ownsData)
        delete m_data;
}

CPersistentObjBase* DD_DragFrame::DetachData()
{
    CPersistentObjBase* data = m_data;
    m_data = nullptr;
    m_ownsData = false;
    return data;
}

void DD_DragFrame::Load(DB_Archive& archive)
{
    bool noData = true;
    archive >> noData;
    if (!noData) {
        CPersistentObjBase* data = archive.ReadNewObject();
        if (m_ownsData)
            delete m_data;
        m_data = data;
        m_ownsData = true;
    }
    archive >> m_drawingName;
    if (archive.GetVersion() > 25)
        archive >> m_cellName;
}

void DD_DragFrame::Save(DB_Archive& archive) const
{
    archive << (m_data == nullptr);
    if (m_data)
        archive.WriteObject(m_data);
    archive << m_drawingName << m_cellName;
}
