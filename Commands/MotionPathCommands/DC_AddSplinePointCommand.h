#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "String/UT_String.h"

#include <memory>

class C3DFunctionPoint;

// Inserts a key point into a peg's motion path at a scene frame; the inverse
// removes it again (DC_DeleteSplinePointCommand).
class DC_AddSplinePointCommand : public DC_LevelUpdateCommand {
public:
    // Keeps its own copy of the template point.
    DC_AddSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId, const C3DFunctionPoint& point,
                             double sceneFrame, int32_t lockInTime, const int32_t& sceneId);
    ~DC_AddSplinePointCommand() override;

    // The path refuses frames at or outside its end points and frames of
    // existing points; the inverse then removes index -1, which changes
    // nothing.
    std::unique_ptr<UT_Command> Execute() override;
    static UT_String GetTitle() { return "Add Point"; }
    int16_t GetInsertedIndex() const { return m_index; }

private:
    int16_t m_index = -1;
    std::unique_ptr<C3DFunctionPoint> m_point;
    double m_sceneFrame;
    int32_t m_lockInTime;
};
