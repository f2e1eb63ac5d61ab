#pragma once

#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorStroke.h"

#include <set>
#include <vector>

class DB_Archive;
class DT_VectorToolContext;
class GR_VectorDrawingObj;

// The selected strokes of the current vector drawing, shared by the vector
// tools. The selection survives edits as a stored form that finds its
// strokes again by their points.
class DT_Selection {
public:
    using StrokeSet = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;

    bool IsEmpty() const { return m_strokes.empty(); }
    void Clear() { m_strokes.clear(); }
    void Select(GR_VectorStroke* stroke) { m_strokes.insert(stroke); }
    const StrokeSet& GetStrokes() const { return m_strokes; }

    // Remembers the stored form of the present selection.
    void CacheForClipboard();
    // Selects again, in the context's current drawing, the strokes the
    // remembered form names.
    void RestoreFromCache(DT_VectorToolContext& context);
    bool HasCache() const { return !m_cache.empty(); }

    // The stored form: a count, then each stroke's record.
    void Save(DB_Archive& archive) const;
    // Reads a stored form and selects its strokes in the context's drawing
    // (none without a vector context).
    void Load(DB_Archive& archive, DT_VectorToolContext* context);

private:
    void SelectMatching(GR_VectorDrawingObj* drawing, const std::vector<GR_StrokeData>& form);

    StrokeSet m_strokes;
    std::vector<GR_StrokeData> m_cache;
};
