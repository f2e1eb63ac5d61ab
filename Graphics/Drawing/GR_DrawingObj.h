#pragma once

#include "Archive/CPersistentObjBase.h"

#include <cstdint>

// The content of one drawing (vector or bitmap). Levels keep drawings loaded
// on demand and write back only the modified ones, so every content carries a
// modified flag; the change counter tells views that a drawing changed.
class GR_DrawingObj : public CPersistentObjBase {
public:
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
