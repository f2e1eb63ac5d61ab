#pragma once

#include "Points/C2DPoint.h"

#include <cstdint>

// A handle of a value-curve key as the curve editors drag it: an absolute
// (frame, value) position, a display colour and the handle's kind, which
// names it within its curve (2k before key k, 2k + 1 after it).
class CUIControlPoint : public C2DPoint {
public:
    CUIControlPoint() = default;
    CUIControlPoint(double frame, double value, int16_t kind) : C2DPoint(frame, value), m_id(kind) {}

    // Position, then kind; the colour is not stored.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~CUIControlPoint() override = default;

    void SetId(int16_t kind) { m_id = kind; }
    int16_t GetId() const { return m_id; }
    uint32_t GetColour() const { return m_colour; }
    void SetColour(uint32_t colour) { m_colour = colour; }

private:
    uint32_t m_colour = 0xFF000000u;
    int16_t m_id = 0;
};
