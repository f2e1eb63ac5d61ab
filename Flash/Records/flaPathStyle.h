#pragma once

class flaStyle;

// The styles a path is drawn under; the styles belong to the path's group.
class flaPathStyle {
public:
    enum Kind { kQuadratic = 0, kPolyline = 1 };

    flaPathStyle() = default;

    // kPolyline: points joined by straight edges. kQuadratic: three points a
    // segment (start, control, end); a control point equal to its start is a
    // straight edge.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    flaStyle* GetFill0() const { return m_fill0; }
    flaStyle* GetFill1() const { return m_fill1; }
    flaStyle* GetLine() const { return m_line; }
    void SetFill0(flaStyle* style) { m_fill0 = style; }
    void SetFill1(flaStyle* style) { m_fill1 = style; }
    void SetLine(flaStyle* style) { m_line = style; }

private:
    int m_kind = kPolyline;
    flaStyle* m_fill0 = nullptr;
    flaStyle* m_fill1 = nullptr;
    flaStyle* m_line = nullptr;
};
