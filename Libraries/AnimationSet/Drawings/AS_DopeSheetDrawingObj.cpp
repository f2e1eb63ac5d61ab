#include "Drawings/AS_DopeSheetDrawingObj.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Drawing/GR_DrawingObj.h"
#include "Shared/AS_DrawingObjCreator.h"

AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj() = default;
AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj&& other) noexcept = default;
AS_DopeSheetDrawingObj& AS_DopeSheetDrawingObj::operator=(AS_DopeSheetDrawingObj&& other) noexcept = default;
AS_DopeSheetDrawingObj::~AS_DopeSheetDrawingObj() = default;

UT_String AS_DopeSheetDrawingObj_MakeFileName(const UT_String& prefix, const UT_String& name)
{
    return prefix + "-" + name;
}

void AS_DopeSheetDrawingObj::Load(DB_Archive& archive)
{
    bool locked = false;
    archive >> m_reserved >> m_name >> m_key >> locked;
    m_locked = locked ? 1 : 0;
    m_drawing.reset();
    bool follows = false;
    archive >> follows;
    if (archive.GetMode() == DB_Archive::kModeFile) {
        m_hasFile = follows ? 1 : 0;
        return;
    }
    m_hasFile = 0;
    if (!follows)
        return;
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    // Content of another class is dropped: the drawing comes back empty.
    if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
        object.release();
        m_drawing.reset(drawing);
        // Nothing on disk holds it yet: the next project save must write it.
        m_drawing->SetModifiedFlag(true);
    }
}

void AS_DopeSheetDrawingObj::Save(DB_Archive& archive) const
{
    archive << m_reserved << m_name << m_key << (m_locked != 0);
    if (archive.GetMode() == DB_Archive::kModeFile) {
        if (m_drawing && m_drawing->IsModified() && m_creator) {
            m_creator->SaveDrawing(*m_drawing, GetFileName());
            m_hasFile = 1;
        }
        archive << (m_hasFile != 0);
        return;
    }
    const GR_DrawingObj* drawing = GetDrawing();
    archive << (drawing != nullptr);
    // A content class that cannot be tagged would leave a hole the reader
    // falls into; fail the write instead.
    if (drawing && !archive.WriteClassTag(drawing))
        throw DB_Exception();
    if (drawing)
        drawing->Save(archive);
}

GR_DrawingObj* AS_DopeSheetDrawingObj::GetDrawing() const
{
    if (m_drawing || !m_hasFile || !m_creator)
        return m_drawing.get();
    const UT_String baseName = GetFileName();
    // A missing file shows as an empty cell but stays referenced: a save
    // keeps the reference, and the drawing is back once its file is.
    if (!m_creator->DrawingFileExists(baseName))
        return nullptr;
    std::unique_ptr<GR_DrawingObj> drawing(m_creator->CreateDrawingObject());
    if (!drawing)
        throw DB_Exception();
    // A failed read throws before anything is kept: the drawing stays in its
    // file, and the next save leaves that file alone.
    m_creator->LoadDrawing(*drawing, baseName);
    drawing->SetModifiedFlag(false);
    m_drawing = std::move(drawing);
    return m_drawing.get();
}

GR_DrawingObj* AS_DopeSheetDrawingObj::GetDrawingForEdit()
{
    GR_DrawingObj* drawing = GetDrawing();
    if (drawing)
        drawing->SetModifiedFlag(true);
    return drawing;
}

void AS_DopeSheetDrawingObj::SetDrawing(GR_DrawingObj* drawing)
{
    m_hasFile = 0;
    m_drawing.reset(drawing);
    if (m_drawing)
        m_drawing->SetModifiedFlag(true);
}

void AS_DopeSheetDrawingObj::ClearDrawing()
{
    m_drawing.reset();
    m_hasFile = 0;
}

void AS_DopeSheetDrawingObj::CreateEmptyDrawing()
{
    if (m_creator)
        m_drawing.reset(m_creator->CreateDrawingObject());
}

bool AS_DopeSheetDrawingObj::IsModified() const { return m_drawing && m_drawing->IsModified(); }

void AS_DopeSheetDrawingObj::ClearModified()
{
    if (m_drawing)
        m_drawing->SetModifiedFlag(false);
}

void AS_DopeSheetDrawingObj::SetModified(bool modified)
{
    if (GR_DrawingObj* drawing = GetDrawing())
        drawing->SetModifiedFlag(modified);
}

UT_String AS_DopeSheetDrawingObj::GetFileName() const
{
    return AS_DopeSheetDrawingObj_MakeFileName(m_creator ? m_creator->GetFilePrefix() : UT_String(), m_name);
}

void AS_DopeSheetDrawingObj::SetName(const UT_String& name)
{
    m_name = name;
    if (m_drawing)
        m_drawing->SetModifiedFlag(true);
}

void AS_DopeSheetDrawingObj::Init(int32_t key, AS_DrawingObjCreator* creator)
{
    m_key = key;
    m_creator = creator;
    m_hasFile = 0;
    m_locked = 0;
}
