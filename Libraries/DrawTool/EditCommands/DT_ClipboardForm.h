#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_BaseColorObj;
class DB_Archive;
class DT_DrawingSelection;
class GR_StrokeData;

// The drawing objects as they travel through the clipboard: the copies of
// the selected objects in groups (one per source layer, bottom first), then
// the palette colours their fills name, so that a document that does not
// know a colour can recover it.
//
// The bytes come from outside. Read takes nothing on trust: every count is
// held against the bytes left, group numbers must be 0 .. G - 1 and each
// appear once, and every stroke path must be one the drawing code can walk
// (finite points, anchors from the first point on, segments of degree 1 to
// 3). Anything else throws DB_Exception before the caller changes anything.
class DT_ClipboardForm {
public:
    static constexpr const char* kMarker = "CSelectTool";
    // Copies by source layer index, bottom first, as the selection's
    // manipulator builds them; the map owns the stroke data.
    using CopyMap = std::map<uint32_t, std::vector<GR_StrokeData*>>;
    using Groups = std::map<int32_t, std::vector<std::unique_ptr<GR_StrokeData>>>;
    using Colors = std::map<int64_t, std::unique_ptr<CM_BaseColorObj>>;

    DT_ClipboardForm();
    DT_ClipboardForm(const DT_ClipboardForm&) = delete;
    DT_ClipboardForm& operator=(const DT_ClipboardForm&) = delete;
    ~DT_ClipboardForm();

    // Writes the copies (deleting them and emptying the map) and the colour
    // table of the selected regions' fills and the copies' side colours. The
    // archive's context is the document's palette list (or null: then no
    // colour is written).
    static void Write(DB_Archive& archive, const DT_DrawingSelection& selection, CopyMap& copies);

    // False when the bytes do not start with the marker (nothing more is
    // read). Throws DB_Exception for anything malformed after it.
    bool Read(DB_Archive& archive);
    // Hands the colours the document does not know to its recovery palette
    // (`context`: the palette list, may be null); the others are dropped.
    void RecoverColors(void* context);

    bool HasGroups() const { return !m_groups.empty(); }
    Groups& GetGroups() { return m_groups; }
    const Colors& GetColors() const { return m_colors; }

    // Whether the drawing code can walk the path of a stroke read from
    // outside.
    static bool IsWellFormed(const GR_StrokeData& data);

private:
    void ReadGroups(DB_Archive& archive);
    void ReadColors(DB_Archive& archive);

    Groups m_groups;
    Colors m_colors;
};
