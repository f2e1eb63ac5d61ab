#pragma once

#include "Records/flaPath.h"

#include <cstdint>
#include <vector>

class flaDump;
class flaPathStyle;
class flaReader;
class flaStyle;

// An empty box until a point extends it.
struct flaBounds {
    double xmin = 999999999.0;
    double xmax = -999999999.0;
    double ymin = 999999999.0;
    double ymax = -999999999.0;
    void Extend(double x, double y);
};

// Styles and paths of one level of a shape: the shape itself (a top group)
// or one group nested in it, one level deep. A nested group is written
// inside its top group's tag after a record that resets the styles.
class flaShapeGroup {
public:
    flaShapeGroup();
    virtual ~flaShapeGroup();
    flaShapeGroup(const flaShapeGroup&) = delete;
    flaShapeGroup& operator=(const flaShapeGroup&) = delete;

    // The index of the style in its list (fills or lines); an equal style
    // already there is reused unless noDeduplication. 0 for null or a
    // background colour. The group owns a style it appends.
    int AddStyle(flaStyle* style, bool noDeduplication = false);
    // Takes both; a style of the path style that an equal one of the group
    // replaces stays the caller's.
    void AddPath(flaPath* path, flaPathStyle* pathStyle);
    // A nested group of a top group; null on a nested group.
    flaShapeGroup* AddGroup();
    void SetParent(flaShapeGroup* parent);
    flaShapeGroup* GetParent() const { return m_parent; }

    void GetBounds(double& xmin, double& xmax, double& ymin, double& ymax) const;
    const flaBounds& GetBounds() const { return m_bounds; }
    // The widest line of this group and its nested groups, 0 without lines.
    float GetMaxLineWidth() const;

    const std::vector<flaStyle*>& GetFillStyles() const { return m_fillStyles; }
    const std::vector<flaStyle*>& GetLineStyles() const { return m_lineStyles; }
    const std::vector<flaPath*>& GetPaths() const { return m_paths; }
    const std::vector<flaPathStyle*>& GetPathStyles() const { return m_pathStyles; }
    const std::vector<flaShapeGroup*>& GetGroups() const { return m_groups; }

    // A top group writes a whole DefineShape3 tag (id from the shape),
    // a nested one its part of its top group's tag.
    void Write(flaDump& dump, bool topGroup);
    // The records of a DefineShape, 2 or 3 body after the character id.
    // False when the body is damaged (ran past its tag): the caller drops
    // the shape whole.
    bool Read(flaReader& reader, bool withAlpha);

protected:
    virtual uint16_t GetCharacterId() const { return 0; }

private:
    struct WriteState;
    void WriteStyleArrays(flaDump& dump);
    void WritePaths(flaDump& dump);
    void WriteNested(flaDump& dump);
    bool ReadStyleArrays(flaReader& reader, bool withAlpha, flaShapeGroup& into);

    flaBounds m_bounds;
    std::vector<flaStyle*> m_fillStyles;
    std::vector<flaStyle*> m_lineStyles;
    std::vector<flaPath*> m_paths;
    std::vector<flaPathStyle*> m_pathStyles;
    std::vector<flaShapeGroup*> m_groups;
    flaShapeGroup* m_parent = nullptr;
    int m_fillBits = 0;
    int m_lineBits = 0;
    uint32_t m_tagPosition = 0;
    flaShapeGroup* m_currentGroup = nullptr;
};
