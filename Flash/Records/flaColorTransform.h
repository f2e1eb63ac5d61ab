#pragma once

class flaDump;
class flaReader;

// A colour transform as SWF holds it: multiply terms in 8.8 (256 is a
// factor of one) and add terms, R, G, B, A; a flag for each half.
class flaColorTransform {
public:
    flaColorTransform() = default;

    int HasMultiply() const { return m_hasMultiply; }
    int HasAdd() const { return m_hasAdd; }
    bool HasTerms() const { return m_hasMultiply || m_hasAdd; }
    void SetMultiply(float r, float g, float b, float a);
    void SetAdd(float r, float g, float b, float a);
    void ClearMultiply() { m_hasMultiply = 0; }
    void ClearAdd() { m_hasAdd = 0; }
    // R, G, B, A by index 0..3.
    float GetMultiply(int i) const { return m_multiply[i]; }
    float GetAdd(int i) const { return m_add[i]; }

    bool Equals(const flaColorTransform& other) const;

    // CXFORMWITHALPHA, not aligned after (the placement record aligns).
    // A term beyond the fifteen bits a four-bit count allows is clamped and
    // counted on the writer.
    void Write(flaDump& dump) const;
    // CXFORMWITHALPHA with alpha, else CXFORM. False, with the transform
    // untouched, when the record ran past its tag.
    static bool Read(flaColorTransform& transform, flaReader& reader, bool withAlpha);

private:
    int m_hasMultiply = 0;
    int m_hasAdd = 0;
    float m_multiply[4] = {256, 256, 256, 256};
    float m_add[4] = {0, 0, 0, 0};
};
