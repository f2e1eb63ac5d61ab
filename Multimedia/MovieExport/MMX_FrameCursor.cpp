/*
 * Steps through the export's frames across several scene iterators by moving them between a
 * pending list, whose front is the scene now playing, and a finished list. Running past the last
 * frame rewinds, so the next pass starts again at the first scene.
 */
#include "MovieExport/MMX_FrameCursor.h"

#include "Cells/AS_CellIterator.h"
#include "Scene/CDopeSheetObj.h"

bool MMX_FrameCursor::Advance()
{
    if (m_pending.empty()) {
        Rewind();
        return false;
    }
    if (m_pending.front()->NextFrame())
        return true;
    // A scene with no next frame moves to the finished list, and the next pending scene becomes
    // current.
    m_finished.push_back(m_pending.front());
    m_pending.erase(m_pending.begin());
    if (!m_pending.empty())
        return true;
    Rewind();
    return false;
}

bool MMX_FrameCursor::StepBack()
{
    if (m_pending.empty()) {
        Rewind();
        return false;
    }
    if (m_pending.front()->PrevFrame())
        return true;
    // At a scene's first frame: the previous scene, which finished at its
    // last frame, plays again from there.
    if (m_finished.empty())
        return false;
    m_pending.insert(m_pending.begin(), m_finished.back());
    m_finished.pop_back();
    return true;
}

void MMX_FrameCursor::StepBackFrames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        StepBack();
}

void MMX_FrameCursor::Rewind()
{
    // Finished scenes go back before the pending ones in the order they finished, so the first
    // scene played is current again.
    m_pending.insert(m_pending.begin(), m_finished.begin(), m_finished.end());
    m_finished.clear();
}

int32_t MMX_FrameCursor::CurrentFrame() const { return m_pending.empty() ? 0 : m_pending.front()->GetFrame(); }

int32_t MMX_FrameCursor::CurrentSceneKey() const
{
    const AS_CellIterator* cells = Current();
    return cells && cells->GetScene() ? cells->GetScene()->GetSceneId() : -1;
}
