#pragma once

#include "Curves/CFunctionPoint.h"
#include "Curves/CUIControlPoint.h"

// A key of a value spline with its two Bezier handles (absolute positions).
class CSplinePoint : public CFunctionPoint {
public:
    CSplinePoint() = default;
    CSplinePoint(double frame, double value) : CFunctionPoint(frame, value) {}

    // The key's 12 bytes, the outgoing handle, then the incoming one: 32 bytes.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~CSplinePoint() override = default;

    int16_t GetOutHandleId() const override { return m_out.GetId(); }
    int16_t GetInHandleId() const override { return m_in.GetId(); }
    void SetInHandleId(int16_t kind) override { m_in.SetId(kind); }
    void SetOutHandleId(int16_t kind) override { m_out.SetId(kind); }
    CUIControlPoint* GetOutHandle() override { return &m_out; }
    CUIControlPoint* GetInHandle() override { return &m_in; }
    uint32_t GetSource() const override { return 0; }
    C2DPoint GetAdaptedPosition() const override { return {}; }
    // G0, G1, C1.
    std::vector<CFunctionPointMode> GetModes() const override;

    // Copy position, colour and kind of `handle`.
    void SetInHandle(const CUIControlPoint& handle) { CopyHandle(m_in, handle); }
    void SetOutHandle(const CUIControlPoint& handle) { CopyHandle(m_out, handle); }

private:
    static void CopyHandle(CUIControlPoint& to, const CUIControlPoint& from)
    {
        to.Set(from.GetX(), from.GetY());
        to.SetColour(from.GetColour());
        to.SetId(from.GetId());
    }

    CUIControlPoint m_out;
    CUIControlPoint m_in;
};
