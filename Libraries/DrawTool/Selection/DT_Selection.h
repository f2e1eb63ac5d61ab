#pragma once

#include "Selection/DT_DrawingSelection.h"

#include <memory>

class CMemFile;
class DB_Archive;
class DT_ToolContext;

// The tool manager's one selection of the vector drawing, with a remembered
// copy of its stored form: every change of the drawing drops the live
// selection, and the copy brings it back, found by the strokes' points,
// before the next event, key, frame or command.
class DT_Selection {
public:
    DT_Selection();
    DT_Selection(const DT_Selection&) = delete;
    DT_Selection& operator=(const DT_Selection&) = delete;
    virtual ~DT_Selection();

    virtual bool Save(DB_Archive& archive);
    virtual bool Load(DT_ToolContext* context, DB_Archive& archive);

    DT_DrawingSelection& GetDrawingSelection() { return m_selection; }
    const DT_DrawingSelection& GetDrawingSelection() const { return m_selection; }

    // The remembered copy stays.
    void Clear() { m_selection.Clear(); }
    bool IsEmpty() const { return m_selection.IsEmpty(); }

    // Remembers the stored form of the present selection; an empty
    // selection leaves nothing remembered.
    void CacheForClipboard();
    // Reads the remembered form against the current drawing; it stays
    // remembered, so it can be read again.
    void RestoreFromCache(DT_ToolContext* context);
    void DropCache();
    bool HasCache() const { return m_cache != nullptr; }

private:
    DT_DrawingSelection m_selection;
    std::unique_ptr<CMemFile> m_cache;
};
