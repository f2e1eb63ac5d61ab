#pragma once

#include "Model/TL_Color.h"
#include "Model/TL_Track.h"
#include "Selection/TL_CellsSelection.h"

#include <cairo.h>

#include <memory>
#include <string>

class TL_IndexMapper;

// The colours of frame marks: moves, edges and ranges; a peg's loop edge;
// a peg end edge that its loop will not follow.
TL_Color TL_MoveMarkColor();
TL_Color TL_LoopMarkColor();
TL_Color TL_DetachedLoopMarkColor();

// The modifier bit with which an end-edge drag of a peg leaves its loop be
// (the Command key of the mouse event).
constexpr unsigned TL_kCommandModifier = 0x100000;

// One row of the timeline: a named element at a depth of the layer tree,
// with its bar, its flags and a frame mark (feedback while the user drags;
// a count of 0 is no mark). The list implementation creates, updates and
// deletes layers.
class TL_Layer {
public:
    TL_Layer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart, int trackLength,
             const TL_Color& barColor, const TL_Color& rowColor, const std::string* note, bool bold, bool excluded);
    TL_Layer(const TL_Layer&) = delete;
    TL_Layer& operator=(const TL_Layer&) = delete;
    virtual ~TL_Layer();

    // The row drawing: bar, symbols of the visible columns and the mark.
    virtual void Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells,
                      bool drawMark, int firstColumn, int columnCount, const TL_IndexMapper& mapper);
    // Also the name of the outline's image for the row.
    virtual const char* GetTypeName() const = 0;
    virtual bool CanHaveChildren() const = 0;
    virtual bool CanBeChild() const = 0;

    virtual void SetMoveMark(int grab, int frame, const TL_CellsSelection& cells);
    virtual void ClearMoveMark(int grab, int frame, const TL_CellsSelection& cells);
    virtual bool CanMoveTrack(const TL_CellsSelection& cells) const;
    virtual void SetEndEdgeMark(int lastOffset, unsigned modifiers);
    virtual void SetStartEdgeMark(int firstOffset, unsigned modifiers);
    virtual void EndEndEdgeDrag(int lastOffset, unsigned modifiers);
    virtual void EndStartEdgeDrag(int firstOffset);
    virtual bool CanMoveEndEdge() const { return false; }
    virtual bool CanMoveStartEdge() const { return false; }
    virtual void SetRangeMark(int start, int count);
    virtual void ClearRangeMark() { ClearMark(); }
    virtual void SetLoopEdgeMark(int lastOffset);
    virtual void EndLoopEdgeDrag(int lastOffset);
    virtual int GetMinLength() const { return 1; }
    // The track's last frame, or with includeMark the last frame of track
    // and mark together.
    virtual int GetLastFrame(bool includeMark) const;
    virtual void ClearMark();
    // -1: no loop edge.
    virtual int GetLoopLength() const { return -1; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }
    TL_Track& GetTrack() { return m_track; }
    const TL_Track& GetTrack() const { return m_track; }
    bool IsSelected() const { return m_selected != 0; }
    void SetSelected(bool selected) { m_selected = selected ? 1 : 0; }
    int GetMarkStart() const { return m_markStart; }
    int GetMarkCount() const { return m_markCount; }
    const TL_Color& GetMarkColor() const { return m_markColor; }
    void SetMarkColor(const TL_Color& color) { m_markColor = color; }
    // Null when the element has no note.
    const std::string* GetNote() const { return m_note.get(); }
    void SetNote(const std::string* note);
    bool IsBold() const { return m_bold != 0; }
    void SetBold(bool bold) { m_bold = bold ? 1 : 0; }
    bool IsExcluded() const { return m_excluded != 0; }
    void SetExcluded(bool excluded) { m_excluded = excluded ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsCollapsed() const { return m_collapsed != 0; }
    void SetCollapsed(bool collapsed) { m_collapsed = collapsed ? 1 : 0; }

    static constexpr int GetRowHeight() { return 18; }

    // The pieces of a row's drawing, shared by the kinds.
    void DrawBar(cairo_t* context, int x, int y, int columnWidth, bool selected, const TL_CellsSelection& cells,
                 const TL_IndexMapper& mapper) const;
    void DrawSelectedCells(cairo_t* context, int x, int y, int columnWidth, const TL_CellsSelection& cells,
                           const TL_IndexMapper& mapper) const;
    void DrawMark(cairo_t* context, int x, int y, int columnWidth, const TL_IndexMapper& mapper) const;
    void DrawExtentBar(cairo_t* context, int x, int y, int columnWidth, int first, int count,
                       const TL_IndexMapper& mapper) const;

protected:
    void SetMark(int start, int count, const TL_Color& color);
    // What every kind that moves answers: a layer selected whole, with
    // frames to move.
    bool IsWholeTrackMovable(const TL_CellsSelection& cells) const;

private:
    void DrawSymbols(cairo_t* context, int x, int y, int columnWidth, bool selected, const TL_CellsSelection& cells,
                     int firstColumn, int columnCount, const TL_IndexMapper& mapper) const;

    std::string m_name;
    int m_depth = 1;
    TL_Track m_track;
    int m_selected = 0;
    int m_markStart = 0;
    int m_markCount = 0;
    TL_Color m_markColor;
    std::unique_ptr<std::string> m_note;
    int m_bold = 0;
    int m_excluded = 0;
    int m_visible = 1;
    int m_collapsed = 0;
};
