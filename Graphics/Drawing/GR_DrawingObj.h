#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Geometry/UT_Rect.h"

#include <cstdint>

class CGraphicOps;

// What one exposure-sheet cell shows: a vector or a bitmap drawing.
class GR_DrawingObj : public CPersistentObjBase {
public:
    GR_DrawingObj() = default;
    GR_DrawingObj(const GR_DrawingObj&) = delete;
    GR_DrawingObj& operator=(const GR_DrawingObj&) = delete;
    ~GR_DrawingObj() override = default;

    virtual UT_Rect GetBounds() = 0;
    virtual UT_Rect GetViewBounds(CGraphicOps& ops) = 0;
    virtual void Draw(CGraphicOps& ops) = 0;
    virtual void Clear() = 0;

    void SetModified()
    {
        ++m_changeCounter;
        m_modified = 1;
    }
    uint32_t IsModified() const { return m_modified; }
    // Levels set and clear the flag around loads and saves of the drawing's
    // own file; that is no change of the content.
    void SetModifiedFlag(bool modified) { m_modified = modified ? 1 : 0; }
    uint32_t GetChangeCounter() const { return m_changeCounter; }

protected:
    uint32_t m_changeCounter = 0;

private:
    uint32_t m_modified = 0;
};
