/*
 * Keeps a drawing level's exposure sheet: one cell per frame with a drawing key (-1 for empty) and
 * a note, while the drawings live in the shared data, reached by key or name. Cell edits and run
 * queries touch only m_cells; anything needing a drawing or its content asks the shared data,
 * whose content may load from file on demand. Copy and paste carry cells as a sequence of frames,
 * and the palette list taken from the archive context on load is the context whenever content is
 * archived.
 */
#include "Drawings/AS_DrawingLevelObj.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Drawing/GR_DrawingObj.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A stored cell: its key and an empty note.
constexpr uint32_t kMinStoredCell = 4 + 4;

// Restores the archive's context however the reading or writing ends.
class ContextScope {
public:
    // Remembers the old context; the destructor restores it, also when an exception unwinds.
    ContextScope(DB_Archive& archive, void* context) : m_archive(archive), m_previous(archive.SetContext(context)) {}
    ~ContextScope() { m_archive.SetContext(m_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    DB_Archive& m_archive;
    void* m_previous;
};

// Bounds come from drawing files: keep the conversion defined for any value.
int32_t TruncateToInt(double value)
{
    // NaN gives 0, out-of-range values saturate (3e9 gives INT32_MAX), and the rest truncate: -2.7
    // gives -2.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Drawings are found by name ignoring case, so a name differing only in case
// from a shown one is taken as well.
bool IsNameUsed(const std::set<std::string>& used, const UT_String& name)
{
    // A linear scan, since the set's case-sensitive order cannot serve a case-insensitive find.
    for (const std::string& shown : used) {
        if (name.CompareNoCase(UT_String(shown.c_str())) == 0)
            return true;
    }
    return false;
}

} // namespace

AS_DrawingLevelObj::AS_DrawingLevelObj(int32_t levelId, int32_t kind, AS_CommonDrawingLevel* shared)
    : Base(levelId, kind, shared)
{
    SetStartFrame(1);
}

// ---- stored forms ----

void AS_DrawingLevelObj::SaveCells(DB_Archive& archive) const
{
    // Count, each cell's key and note, kind, element record: LoadCells reads exactly this order.
    archive << static_cast<int32_t>(m_cells.size());
    for (const AS_DrawingCell& cell : m_cells)
        archive << cell.drawingKey << cell.note;
    archive << GetKind();
    WriteElementRecord(archive);
}

void AS_DrawingLevelObj::LoadCells(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // The count is checked against the smallest stored cell before it sizes the vector.
    archive.CheckCount(count, kMinStoredCell);
    // Cells are read into a local vector and moved in at the end, so a throwing read leaves
    // m_cells as they were.
    std::vector<AS_DrawingCell> cells(static_cast<size_t>(count));
    for (AS_DrawingCell& cell : cells)
        archive >> cell.drawingKey >> cell.note;
    // The class decides what the level is: a stored kind of another class
    // would make the level's users take it for what it is not.
    int32_t kind = 0;
    // Read only to move past it.
    archive >> kind;
    ReadElementRecord(archive);
    m_cells = std::move(cells);
}

void AS_DrawingLevelObj::Load(DB_Archive& archive)
{
    // Kept for archiving content in copy and paste.
    m_paletteList = static_cast<CM_PaletteList*>(archive.GetContext());
    Base::Load(archive);
    // Drawings of the other kind would reach files and content classes this
    // level does not have.
    if (!IsOwnSharedData(*GetSharedData()))
        archive.ThrowUnexpectedData();
    LoadCells(archive);
    if (AS_CommonDrawingLevel* shared = GetSharedData())
        shared->AttachCreator();
}

void AS_DrawingLevelObj::Save(DB_Archive& archive) const
{
    Base::Save(archive);
    SaveCells(archive);
}

void AS_DrawingLevelObj::SaveWithoutShared(DB_Archive& archive) const
{
    Base::SaveWithoutShared(archive);
    SaveCells(archive);
}

void AS_DrawingLevelObj::LoadWithoutShared(DB_Archive& archive)
{
    // No shared data is read here, so Load's kind check does not apply.
    m_paletteList = static_cast<CM_PaletteList*>(archive.GetContext());
    Base::LoadWithoutShared(archive);
    LoadCells(archive);
}

void AS_DrawingLevelObj::AttachSharedDataOf(AS_ClonableBase* other)
{
    // A non-drawing level, or shared data of another kind, is ignored; this level keeps its own.
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(other);
    if (level && level->GetSharedData() && IsOwnSharedData(*level->GetSharedData()))
        Base::AttachSharedDataOf(other);
}

// ---- level interface ----

void AS_DrawingLevelObj::SetSaved(int32_t)
{
    // The frame is not used.
    if (AS_CommonDrawingLevel* shared = GetSharedData())
        shared->MarkFilesSaved();
}

int32_t AS_DrawingLevelObj::GetExposedSpan() const
{
    if (m_cells.empty())
        return 0;
    // Cells with none exposed give first = cell count and last = 0, so the span is 0; one drawing
    // at frame 4 gives span 1.
    const int32_t first = GetFirstExposedFrame();
    const int32_t last = GetLastExposedFrame();
    return first > last ? 0 : last - first + 1;
}

bool AS_DrawingLevelObj::IsRangeEmpty(int32_t first, int32_t last) const
{
    // Frames before 0 or past the cells count as empty; first > last answers true.
    for (int32_t frame = std::max(first, 0); frame <= last && frame < GetCellCount(); ++frame) {
        if (m_cells[static_cast<size_t>(frame)].drawingKey != -1)
            return false;
    }
    return true;
}

int32_t AS_DrawingLevelObj::GetFirstExposedFrame() const
{
    for (int32_t frame = 0; frame < GetCellCount(); ++frame) {
        if (m_cells[static_cast<size_t>(frame)].drawingKey != -1)
            return frame;
    }
    return GetCellCount();
}

int32_t AS_DrawingLevelObj::GetLastExposedFrame() const
{
    for (int32_t frame = GetCellCount() - 1; frame >= 0; --frame) {
        if (m_cells[static_cast<size_t>(frame)].drawingKey != -1)
            return frame;
    }
    // No exposed cell answers 0, like a drawing at frame 0 alone; GetExposedSpan tells them apart
    // with GetFirstExposedFrame.
    return 0;
}

void AS_DrawingLevelObj::SetFolderPath(const UT_String& path)
{
    Base::SetFolderPath(path);
    if (AS_CommonDrawingLevel* shared = GetSharedData())
        shared->SetFolder(path);
}

UT_String AS_DrawingLevelObj::GetFileExtension() const
{
    const AS_CommonDrawingLevel* shared = GetSharedData();
    return shared ? shared->GetExtension() : UT_String();
}

UT_String AS_DrawingLevelObj::GetSubfolderName() const
{
    const AS_CommonDrawingLevel* shared = GetSharedData();
    return shared ? shared->GetDefaultName() : UT_String();
}

void AS_DrawingLevelObj::LoadDragData(DD_DragDataStore& store)
{
    // SaveDragData's parts in its order, minus the header, which callers read first with
    // ReadDragHeader.
    AS_DopeSheetLevelObj::LoadDragData(store);
    AS_BaseLevelElement::LoadDragData(store);
}

void AS_DrawingLevelObj::SaveDragData(DD_DragDataStore& store) const
{
    DB_Archive& archive = store.GetArchive();
    // Header: level id, name, display name, read back by ReadDragHeader.
    archive << GetLevelId() << GetName() << GetDisplayName();
    AS_DopeSheetLevelObj::SaveDragData(store);
    AS_BaseLevelElement::SaveDragData(store);
}

void AS_DrawingLevelObj::ReadDragHeader(DD_DragDataStore& store, int32_t& levelId, UT_String& name)
{
    UT_String displayName;
    store.GetArchive() >> levelId >> name >> displayName;
}

void AS_DrawingLevelObj::LoadDragDataWithHeader(DD_DragDataStore& store)
{
    int32_t levelId = 0;
    UT_String name;
    ReadDragHeader(store, levelId, name);
    LoadDragData(store);
}

DD_DragDataStore* AS_DrawingLevelObj::CreateDragData() const
{
    auto store = std::make_unique<DD_DragDataStore>();
    SaveDragData(*store);
    return store.release();
}

void AS_DrawingLevelObj::ReleaseDrawings()
{
    AS_CommonDrawingLevel* shared = GetSharedData();
    // Only when this level is the shared data's sole user, so levels sharing it keep their
    // drawings.
    if (shared && shared->GetShareCount() == 1)
        shared->ReleaseDrawings();
}

void AS_DrawingLevelObj::RemoveFiles()
{
    // No share count is checked here.
    if (AS_CommonDrawingLevel* shared = GetSharedData())
        shared->RemoveDrawingFiles();
}

void AS_DrawingLevelObj::EnsureCells(int32_t count)
{
    if (count > GetCellCount())
        m_cells.resize(static_cast<size_t>(count));
}

void AS_DrawingLevelObj::InsertCells(int32_t frame, bool insert, int32_t count, bool newDrawings)
{
    if (frame < 0 || count < 0)
        return;
    // A frame past the end first extends the list to frame + 1, keeping the iterator below valid.
    if (frame > GetCellCount())
        EnsureCells(frame + 1);
    const auto at = m_cells.begin() + frame;
    if (insert) {
        m_cells.insert(at, static_cast<size_t>(count), AS_DrawingCell());
    } else if (int64_t(frame) + count > GetCellCount()) {
        // Overwriting past the end drops the tail from frame and appends count cells, so 10 cells
        // with frame 8 and count 5 end with 13. The sum is 64-bit so it cannot overflow.
        m_cells.erase(at, m_cells.end());
        m_cells.resize(m_cells.size() + static_cast<size_t>(count));
    } else {
        std::fill(at, at + count, AS_DrawingCell());
    }
    if (!newDrawings)
        return;
    // Numbered on from the next free name: "7" and count 3 give "7", "8", "9", reusing drawings of
    // those names; a non-numeric name parses as 0.
    long long number = std::strtoll(NextDrawingName().c_str(), nullptr, 10);
    for (int32_t i = 0; i < count; ++i, ++number)
        AssignDrawing(UT_String::Formatted("%lld", number), frame + i);
}

void AS_DrawingLevelObj::DeleteCells(int32_t frame, int32_t count)
{
    if (!InCells(frame) || count <= 0)
        return;
    // Clamped to the cells left: 10 cells, frame 7 and count 5 remove 3.
    const int32_t removed = std::min(count, GetCellCount() - frame);
    m_cells.erase(m_cells.begin() + frame, m_cells.begin() + frame + removed);
}

AS_ClonableBase* AS_DrawingLevelObj::Clone(int32_t newLevelId, bool withCells)
{
    // The subclass builds the clone on this level's shared data, so both reach the same drawings
    // and copied keys keep their meaning.
    AS_DrawingLevelObj* clone = NewLevelOnSharedData(newLevelId);
    CopyNoteAndFolderTo(*clone);
    clone->m_paletteList = m_paletteList;
    if (withCells)
        CopyCellsTo(*clone);
    return clone;
}

RECT AS_DrawingLevelObj::GetBoundsAt(int32_t frame)
{
    // GetDrawing may read content from file first and throws DB_Exception if it cannot; an empty
    // cell gives a zero rectangle.
    RECT rect{0, 0, 0, 0};
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame);
    GR_DrawingObj* content = drawing ? drawing->GetDrawing() : nullptr;
    if (!content)
        return rect;
    const UT_Rect bounds = content->GetBounds();
    // Coordinates are truncated with saturation, so huge or NaN values still convert.
    rect.left = TruncateToInt(bounds.x0);
    rect.top = TruncateToInt(bounds.y0);
    rect.right = TruncateToInt(bounds.x1);
    rect.bottom = TruncateToInt(bounds.y1);
    return rect;
}

void AS_DrawingLevelObj::DrawFrame(CGraphicOps& ops, int32_t frame)
{
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame);
    if (GR_DrawingObj* content = drawing ? drawing->GetDrawing() : nullptr)
        content->Draw(ops);
}

bool AS_DrawingLevelObj::GetTransformedBoundsAt(CGraphicOps& ops, int32_t frame, UT_Rect& bounds)
{
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame);
    GR_DrawingObj* content = drawing ? drawing->GetDrawing() : nullptr;
    if (!content)
        return false;
    bounds = content->GetViewBounds(ops);
    return true;
}

// ---- cells ----

int32_t AS_DrawingLevelObj::GetCellKey(int32_t frame) const
{
    // Frames outside the cells read as -1, like empty ones.
    return InCells(frame) ? m_cells[static_cast<size_t>(frame)].drawingKey : -1;
}

void AS_DrawingLevelObj::SetCellKey(int32_t key, int32_t frame)
{
    if (frame < 0)
        return;
    // Setting a key past the end grows the list to reach frame.
    EnsureCells(frame + 1);
    m_cells[static_cast<size_t>(frame)].drawingKey = key;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawingAt(int32_t frame) const
{
    const int32_t key = GetCellKey(frame);
    return key == -1 ? nullptr : GetDrawingByKey(key);
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawingByKey(int32_t key) const
{
    AS_CommonDrawingLevel* shared = GetSharedData();
    return shared ? shared->FindDrawingByKey(key) : nullptr;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::FindDrawingByName(const UT_String& name) const
{
    AS_CommonDrawingLevel* shared = GetSharedData();
    return shared ? shared->FindDrawingByName(name) : nullptr;
}

UT_String AS_DrawingLevelObj::GetCellFileName(int32_t frame) const
{
    const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame);
    return drawing ? drawing->GetFileName() : UT_String();
}

UT_String AS_DrawingLevelObj::GetCellNote(int32_t frame) const
{
    return InCells(frame) ? m_cells[static_cast<size_t>(frame)].note : UT_String();
}

void AS_DrawingLevelObj::SetCellNote(int32_t frame, const UT_String& note)
{
    if (InCells(frame))
        m_cells[static_cast<size_t>(frame)].note = note;
}

UT_String AS_DrawingLevelObj::NextDrawingName() const
{
    const AS_CommonDrawingLevel* shared = GetSharedData();
    return shared ? shared->NextDrawingName() : UT_String("1");
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::CreateDrawing(const UT_String& name)
{
    AS_CommonDrawingLevel* shared = GetSharedData();
    if (!shared)
        return nullptr;
    AS_DopeSheetDrawingObj& drawing = shared->NewDrawing();
    // Init keeps the key the shared data gave, makes the shared data the creator, and clears file
    // and lock.
    drawing.Init(drawing.GetKey(), shared);
    drawing.SetName(name);
    return &drawing;
}

void AS_DrawingLevelObj::AssignDrawing(const UT_String& name, int32_t frame)
{
    // Only existing cells; a drawing of that name is reused or else created, and the note stays.
    if (!InCells(frame))
        return;
    AS_DopeSheetDrawingObj* drawing = FindDrawingByName(name);
    if (!drawing)
        drawing = CreateDrawing(name);
    if (drawing)
        m_cells[static_cast<size_t>(frame)].drawingKey = drawing->GetKey();
}

void AS_DrawingLevelObj::SetCellDrawing(const UT_String& name, int32_t frame)
{
    if (frame < 0)
        return;
    EnsureCells(frame + 1);
    m_cells[static_cast<size_t>(frame)] = AS_DrawingCell();
    AssignDrawing(name, frame);
}

void AS_DrawingLevelObj::ClearCells(int32_t frame, int32_t count)
{
    if (!InCells(frame) || count <= 0)
        return;
    // Clamped like DeleteCells, but the cells stay, emptied.
    const int32_t cleared = std::min(count, GetCellCount() - frame);
    std::fill(m_cells.begin() + frame, m_cells.begin() + frame + cleared, AS_DrawingCell());
}

void AS_DrawingLevelObj::ClearDrawingAt(int32_t frame)
{
    // Every cell showing that drawing then shows it empty; the cells keep the key.
    if (AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame))
        drawing->ClearDrawing();
}

int32_t AS_DrawingLevelObj::GetCellRunLength(int32_t frame) const
{
    if (!InCells(frame))
        return 0;
    // Keys [3,3,3,-1,-1,5]: frame 1 gives 3, frame 3 gives 2, and frame 4 gives 1, since an empty
    // run is measured only from frame onward.
    const int32_t key = m_cells[static_cast<size_t>(frame)].drawingKey;
    int32_t start = frame;
    if (key != -1) {
        while (start > 0 && m_cells[static_cast<size_t>(start - 1)].drawingKey == key)
            --start;
    }
    int32_t end = frame + 1;
    while (end < GetCellCount() && m_cells[static_cast<size_t>(end)].drawingKey == key)
        ++end;
    return end - start;
}

void AS_DrawingLevelObj::GetRunLengths(int32_t from, int32_t to, std::vector<int32_t>& lengths) const
{
    // Appends without clearing, and the last run may pass to. Keys [3,3,3,-1,-1,5] from 0 to 3
    // give [3,2].
    for (int32_t frame = std::max(from, 0); frame < GetCellCount() && frame <= to;) {
        const int32_t length = GetCellRunLength(frame);
        lengths.push_back(length);
        frame += length;
    }
}

// From the start of frame's run, each drawing run becomes hold cells long and empty cells are
// stepped over, until count original cells are passed; first and end bound the result. Keys
// [3,3,3,5,-1,7,7] with frame 1, count 3 and hold 2 give [3,3,5,5,-1,7,7], first 0, end 4.
void AS_DrawingLevelObj::ChangeTiming(int32_t frame, int32_t count, int32_t hold, int32_t& first, int32_t& end)
{
    if (!InCells(frame)) {
        first = end = -1;
        return;
    }
    // A negative hold counts as 0, deleting each run reached.
    hold = std::max(hold, 0);
    int32_t position = frame;
    int64_t remaining = count;
    const int32_t key = m_cells[static_cast<size_t>(frame)].drawingKey;
    if (key != -1) {
        while (position > 0 && m_cells[static_cast<size_t>(position - 1)].drawingKey == key)
            --position;
        remaining += frame - position;
    }
    first = position;
    while (remaining > 0 && position < GetCellCount()) {
        const int32_t runKey = m_cells[static_cast<size_t>(position)].drawingKey;
        if (runKey == -1) {
            ++position;
            --remaining;
            continue;
        }
        int32_t length = 1;
        while (position + length < GetCellCount() &&
               m_cells[static_cast<size_t>(position + length)].drawingKey == runKey)
            ++length;
        remaining -= length;
        const auto runStart = m_cells.begin() + position;
        if (length > hold) {
            m_cells.erase(runStart + hold, runStart + length);
        } else {
            AS_DrawingCell held;
            held.drawingKey = runKey;
            m_cells.insert(runStart + length, static_cast<size_t>(hold - length), held);
        }
        // Each run is now hold cells long, so this lands on the next run.
        position += hold;
    }
    end = position;
}

void AS_DrawingLevelObj::InsertCellWithDrawing(int32_t frame, AS_DopeSheetDrawingObj* drawing)
{
    // An empty cell is inserted first; a null drawing leaves it empty.
    InsertCells(frame, true, 1, false);
    if (drawing && InCells(frame))
        m_cells[static_cast<size_t>(frame)].drawingKey = drawing->GetKey();
}

int32_t AS_DrawingLevelObj::GetLastCellIndex() const { return std::max(GetCellCount() - 1, 0); }

void AS_DrawingLevelObj::CopyCellsTo(AS_DrawingLevelObj& clone) const
{
    clone.m_cells = m_cells;
    CopyPlacementTo(clone);
}

void AS_DrawingLevelObj::AssignCellDrawingName(int32_t frame, const UT_String& name)
{
    // The named drawing's content is cleared, and loaded first if needed, before the range check,
    // so this happens also when frame is outside the cells.
    if (AS_DopeSheetDrawingObj* drawing = FindDrawingByName(name)) {
        if (drawing->GetDrawing())
            drawing->ClearDrawing();
    }
    if (!InCells(frame))
        return;
    m_cells[static_cast<size_t>(frame)] = AS_DrawingCell();
    AssignDrawing(name, frame);
}

void AS_DrawingLevelObj::CollectUsedDrawingNames(std::set<std::string>& names) const
{
    for (const AS_DrawingCell& cell : m_cells) {
        if (const AS_DopeSheetDrawingObj* drawing = cell.drawingKey == -1 ? nullptr : GetDrawingByKey(cell.drawingKey))
            names.insert(drawing->GetName().str());
    }
}

void AS_DrawingLevelObj::SetDrawingLocked(int32_t frame, bool locked)
{
    if (AS_DopeSheetDrawingObj* drawing = GetDrawingAt(frame))
        drawing->SetLocked(locked);
}

void AS_DrawingLevelObj::RemoveDrawingAt(int32_t frame)
{
    const int32_t key = GetCellKey(frame);
    if (key == -1)
        return;
    // The cell, note included, is reset before the shared data, if it knows the key, removes the
    // drawing.
    m_cells[static_cast<size_t>(frame)] = AS_DrawingCell();
    if (AS_CommonDrawingLevel* shared = GetSharedData(); shared && shared->FindDrawingByKey(key))
        shared->RemoveDrawing(key);
}

void AS_DrawingLevelObj::RemoveDrawingsAt(int32_t frame, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        RemoveDrawingAt(frame + i);
}

void AS_DrawingLevelObj::RestoreDrawingAt(int32_t frame, int32_t key, const UT_String& name, GR_DrawingObj* content)
{
    // Owned at once, so an early return frees it.
    std::unique_ptr<GR_DrawingObj> owned(content);
    AS_CommonDrawingLevel* shared = GetSharedData();
    if (!shared || frame < 0)
        return;
    // Overwrites one cell, growing the list if needed; the drawing then comes back under its old
    // key, modified and without a file.
    InsertCells(frame, false, 1, false);
    m_cells[static_cast<size_t>(frame)].drawingKey = key;
    AS_DopeSheetDrawingObj& drawing = shared->AddDrawing(key);
    drawing.SetDrawing(owned.release());
    drawing.SetName(name);
}

void AS_DrawingLevelObj::SetPaletteList(CM_PaletteList* palettes)
{
    m_paletteList = palettes;
    if (AS_CommonDrawingLevel* shared = GetSharedData())
        shared->SetPaletteList(palettes);
}

// ---- copy and paste ----

CPersistentObjBase* AS_DrawingLevelObj::CopyCells(int32_t frame, int32_t count)
{
    // One entry per frame: null for an empty cell, otherwise the drawing's name and the cell's
    // note. Content is archived only at a name's first cell, so a held drawing is stored once; the
    // caller owns the sequence.
    auto sequence = std::make_unique<DD_DragSequence>();
    std::set<std::string> met;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t f = frame + i;
        AS_DopeSheetDrawingObj* drawing = GetDrawingAt(f);
        if (!drawing) {
            sequence->Add(nullptr, false);
            continue;
        }
        const UT_String& name = drawing->GetName();
        const UT_String note = GetCellNote(f);
        std::unique_ptr<DD_DragDataStore> store;
        if (met.insert(name.str()).second) {
            if (const GR_DrawingObj* content = drawing->GetDrawing()) {
                store = std::make_unique<DD_DragDataStore>();
                DB_Archive& archive = store->GetArchive();
                ContextScope context(archive, m_paletteList);
                // A content class that cannot be tagged would leave a store
                // the paste cannot read back.
                if (!archive.WriteClassTag(content))
                    throw DB_Exception();
                content->Save(archive);
            }
        }
        const bool hasStore = store != nullptr;
        sequence->Add(new DD_DragFrame(store.release(), hasStore, name, note), true);
    }
    return sequence.release();
}

bool AS_DrawingLevelObj::PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool keepNames,
                                    int32_t pasteMode, DD_SharedCellsBank* names)
{
    // A payload that is not a sequence pastes every entry as empty. A count of 0 or less answers
    // false; a negative frame or no shared data answers true and changes nothing.
    const auto* sequence = dynamic_cast<const DD_DragSequence*>(payload);
    if (count <= 0 || frame < 0 || !GetSharedData())
        return count > 0;
    // Without a caller's bank, mappings last for this call only.
    DD_SharedCellsBank ownNames(GetLevelId(), GetName(), GetName());
    if (!names)
        names = &ownNames;
    std::set<std::string> used;
    CollectUsedDrawingNames(used);

    for (int32_t i = 0; i < count; ++i) {
        const int32_t f = frame + i;
        CPersistentObjBase* entry = sequence && i < sequence->GetCount() ? sequence->GetAt(i) : nullptr;
        const auto* dragged = dynamic_cast<const DD_DragFrame*>(entry);
        // Modes other than 1 leave the cell untouched.
        if (!dragged) {
            // The left-open case of an empty entry: the empty cell is
            // inserted as it is, without a numbered drawing made for it.
            if (pasteMode == 1)
                InsertCells(f, true, 1, false);
            continue;
        }

        // The content first, so that a damaged store changes no cell.
        std::unique_ptr<GR_DrawingObj> content;
        // An object of another class is dropped; if ReadNewObject throws, cells pasted in earlier
        // rounds stay.
        if (auto* store = dynamic_cast<DD_DragDataStore*>(dragged->GetData())) {
            store->Rewind();
            DB_Archive& archive = store->GetArchive();
            ContextScope context(archive, m_paletteList);
            std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
            if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
                object.release();
                content.reset(drawing);
            }
        }

        // Mode 2 overwrites: an empty cell is reset here and an occupied one by SetCellDrawing
        // below; other modes insert a cell at f.
        if (pasteMode == 2) {
            if (GetCellKey(f) == -1)
                InsertCells(f, false, 1, false);
        } else {
            InsertCells(f, true, 1, false);
        }

        const UT_String draggedName = dragged->GetDrawingName();
        // The bank's mapping comes first, then the dragged name if kept or unused (ignoring case),
        // else the next free number. For example, "3" pasted where "3" shows becomes perhaps "8",
        // and the recorded mapping sends later "3" cells there.
        const UT_String mapped = names->GetMapping(draggedName);
        if (!mapped.IsEmpty())
            SetCellDrawing(mapped, f);
        else if (keepNames || !IsNameUsed(used, draggedName))
            SetCellDrawing(draggedName, f);
        else
            SetCellDrawing(NextDrawingName(), f);

        AS_DopeSheetDrawingObj* shown = GetDrawingAt(f);
        if (!shown)
            continue;
        if (content) {
            // SetDrawing expects the old content cleared; in sequences made by CopyCells, later
            // cells of the same name carry no content and reuse this drawing.
            shown->ClearDrawing();
            shown->SetDrawing(content.release());
        }
        if (mapped.IsEmpty())
            names->SetMapping(draggedName, shown->GetName());
        used.insert(shown->GetName().str());
        // The dragged cell name becomes the note; SetCellDrawing cleared the old one.
        SetCellNote(f, dragged->GetCellName());
    }
    // True even if every entry was empty.
    return true;
}
