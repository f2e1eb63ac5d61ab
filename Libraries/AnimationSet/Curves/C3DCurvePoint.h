#pragma once

#include "Points/C3DPoint.h"

#include <cstdint>

// One sample of a motion path's polyline: a position and the frame at which
// the path passes it. Samples are computed from the keys, never stored: a
// path that holds them writes and reads nothing for them.
class C3DCurvePoint : public C3DPoint {
public:
    C3DCurvePoint() = default;
    C3DCurvePoint(const C3DPoint& position, double time) : C3DPoint(position), m_time(time) {}
    C3DCurvePoint(const C3DCurvePoint& other) = default;
    C3DCurvePoint& operator=(const C3DCurvePoint& other) = default;
    ~C3DCurvePoint() override = default;

    void Load(DB_Archive&) override {}
    void Save(DB_Archive&) const override {}
    // A sample with equal fields, owned by the caller.
    C3DCurvePoint* Clone() const override { return new C3DCurvePoint(*this); }

    double GetTime() const { return m_time; }
    void SetTime(double time) { m_time = time; }
    int16_t GetIndex() const { return m_index; }
    void SetIndex(int16_t index) { m_index = index; }
    uint32_t GetWord1() const { return m_word1; }
    uint32_t GetWord2() const { return m_word2; }
    void SetWord1(uint32_t word) { m_word1 = word; }
    void SetWord2(uint32_t word) { m_word2 = word; }
    int32_t GetLastWord() const { return static_cast<int32_t>(m_word2); }

private:
    int16_t m_index = 0;
    double m_time = 0.0;
    uint32_t m_word1 = 0;
    uint32_t m_word2 = 0;
};
