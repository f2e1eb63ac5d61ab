#pragma once

#include "Points/C2DPoint.h"

#include <cstdint>

// One sample of a value curve's polyline: x the frame, y the value, and two
// words carried over from the motion-path sample it was made from.
class CCurvePoint : public C2DPoint {
public:
    CCurvePoint() = default;
    CCurvePoint(double frame, double value, uint32_t word1 = 0, uint32_t word2 = 0)
        : C2DPoint(frame, value), m_word1(word1), m_word2(word2)
    {
    }

    // Samples are never stored.
    void Load(DB_Archive&) override {}
    void Save(DB_Archive&) const override {}

    uint32_t GetWord1() const { return m_word1; }
    uint32_t GetWord2() const { return m_word2; }
    void SetWord1(uint32_t word) { m_word1 = word; }
    void SetWord2(uint32_t word) { m_word2 = word; }

private:
    uint32_t m_word1 = 0;
    uint32_t m_word2 = 0;
};
