#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Geometry/UT_Rect.h"

#include <cstdint>

class CGraphicOps;

// The content of one drawing (vector or bitmap). Levels keep drawings loaded
// on demand and write back only the modified ones, so every content carries a
// modified flag; the change counter tells views that a drawing changed.
class GR_DrawingObj : public CPersistentObjBase {
public:
    // The drawing's bounds in its own space, and in the space of a view. The
    // content classes that know their geometry answer; empty otherwise.
    virtual UT_Rect GetBounds() { return UT_Rect(); }
    virtual UT_Rect GetViewBounds(CGraphicOps&) { return UT_Rect(); }

    bool IsModified() const { return m_modified != 0; }
    // One more change: counts it and marks the drawing modified.
    void SetModified()
    {
        ++m_changeCount;
        m_modified = 1;
    }
    // Levels set and clear the flag directly around loads and saves.
    void SetModifiedFlag(bool modified) { m_modified = modified ? 1 : 0; }
    uint32_t GetChangeCount() const { return m_changeCount; }

private:
    int32_t m_modified = 0;
    uint32_t m_changeCount = 0;
};
