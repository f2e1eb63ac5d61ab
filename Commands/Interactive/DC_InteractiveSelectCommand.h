#pragma once

#include "Interactive/DC_InteractiveCommand.h"
#include "Points/C3DPoint.h"

// A drag of the select tool: the tool computes the dragged object's new
// position (x east-west, y north-south, z front-back, in the coordinates of
// the start position) and hands it over. The plain class moves nothing.
class DC_InteractiveSelectCommand : public DC_InteractiveCommand {
public:
    explicit DC_InteractiveSelectCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

    virtual void MoveTo(const C3DPoint& position) {}
    virtual bool CanMoveInDepth() const { return true; }
    // The select tool's names for the same operations.
    void TrackTo(const C3DPoint& position) { MoveTo(position); }
    int32_t AllowsDepthMove() const { return CanMoveInDepth() ? 1 : 0; }

    const C3DPoint& GetStartPosition() const { return m_start; }
    // Set by the tool at mouse-down: Alt held and no child of a peg picked.
    void SetDepthMove(int32_t depthMove) { m_depthMove = depthMove; }
    int32_t GetDepthMove() const { return m_depthMove; }
    int32_t HasMoved() const { return m_moved; }

protected:
    void SetStart(const C3DPoint& start) { m_start = start; }
    const C3DPoint& GetStartGhost() const { return m_startGhost; }
    void SetStartGhost(const C3DPoint& ghost) { m_startGhost = ghost; }
    void SetMoved(int32_t moved) { m_moved = moved; }
    static bool Differs(const C3DPoint& a, const C3DPoint& b)
    {
        return a.GetX() != b.GetX() || a.GetY() != b.GetY() || a.GetZ() != b.GetZ();
    }

private:
    C3DPoint m_start;
    C3DPoint m_startGhost;
    int32_t m_depthMove = 0;
    int32_t m_moved = 0;
};
