#pragma once

#include <cstdint>

class flaDump;
class flaReader;

// Where a character sits in a frame: position in frame widths (1.0 is the
// movie's width, for x and y alike), scale, rotation in radians, and its
// depth in the display list. Written as a MATRIX record.
class flaPlacement {
public:
    flaPlacement() = default;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetRotation() const { return m_rotation; }
    int GetDepth() const { return m_depth; }
    int GetClip() const { return m_clip; }
    int GetClipDepth() const { return m_clipDepth; }

    void SetX(float x) { m_x = x; }
    void SetY(float y) { m_y = y; }
    void SetZ(float z) { m_z = z; }
    void SetScaleX(float s) { m_scaleX = s; }
    void SetScaleY(float s) { m_scaleY = s; }
    void SetRotation(float r) { m_rotation = r; }
    void SetDepth(int depth) { m_depth = depth; }
    void SetClip(int clip) { m_clip = clip; }
    void SetClipDepth(int depth) { m_clipDepth = depth; }

    // Depth, rotation, scales and position compared exactly; not the clip.
    bool Equals(const flaPlacement& other) const;

    // The MATRIX, aligned after. Terms a five-bit bit count cannot describe
    // are clamped and counted on the writer.
    void Write(flaDump& dump) const;
    // False, with the placement untouched, when the record ran past its tag.
    static bool Read(flaPlacement& placement, flaReader& reader, int depth, float z);
    // The position, scale and rotation of SWF matrix terms [a, b; c, d]
    // (scaleX carries a mirror, by the sign rule).
    void SetFromTerms(double a, double b, double c, double d);

private:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    int m_depth = 0;
    int m_clip = 0;
    int m_clipDepth = 0;
};
