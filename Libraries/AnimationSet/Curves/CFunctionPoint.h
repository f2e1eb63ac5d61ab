#pragma once

#include "Points/C2DPoint.h"

#include <cstdint>
#include <vector>

class CFunctionPointMode;
class CUIControlPoint;

// Handle modes of value-curve keys.
enum : int16_t {
    kCurveModeG0 = 0, // handles independent
    kCurveModeG1 = 1, // handles kept in line
    kCurveModeC1 = 2, // in line and of equal length
};

// A key of a value curve: x is the frame, y the value. Each curve kind has
// its own key class answering the handle operations for its keys.
class CFunctionPoint : public C2DPoint {
public:
    CFunctionPoint() = default;
    CFunctionPoint(double frame, double value) : C2DPoint(frame, value) {}

    // Frame and value as floats, then mode and id: 12 bytes.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    ~CFunctionPoint() override = default;
    // Frame and value; from another key also its source, mode, id and extra
    // word. Handles are never copied.
    void Assign(const C2DPoint& other) override;

    virtual int16_t GetOutHandleId() const = 0;
    virtual int16_t GetInHandleId() const = 0;
    virtual void SetInHandleId(int16_t kind) = 0;
    virtual void SetOutHandleId(int16_t kind) = 0;
    // The handle inside the key, null for keys without handles.
    virtual CUIControlPoint* GetOutHandle() = 0;
    virtual CUIControlPoint* GetInHandle() = 0;
    virtual uint32_t GetSource() const = 0;
    virtual C2DPoint GetAdaptedPosition() const = 0;
    // The modes the editors may offer for this key, made afresh.
    virtual std::vector<CFunctionPointMode> GetModes() const;

    const CUIControlPoint* GetOutHandle() const { return const_cast<CFunctionPoint*>(this)->GetOutHandle(); }
    const CUIControlPoint* GetInHandle() const { return const_cast<CFunctionPoint*>(this)->GetInHandle(); }

    int16_t GetMode() const { return m_mode; }
    void SetMode(int16_t mode) { m_mode = mode; }
    // The key's position in its curve.
    int16_t GetId() const { return m_id; }
    void SetId(int16_t id) { m_id = id; }
    void SetSourceWord(uint32_t source) { m_source = source; }
    uint32_t GetSourceWord() const { return m_source; }
    uint32_t GetExtra() const { return m_extra; }
    void SetExtra(uint32_t extra) { m_extra = extra; }

private:
    uint32_t m_source = 0;
    int16_t m_mode = kCurveModeG0;
    int16_t m_id = 0;
    uint32_t m_extra = 0;
};
