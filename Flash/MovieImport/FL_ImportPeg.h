#pragma once
// The motion of one element kind's slots as pegs: one peg per slot with the
// slot's drawing level hung under it, the placements recorded frame by
// frame, and at the end a motion path and value curves through them.

#include "Records/flaPlacement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDopeSheetObj;
class CFunctionBase;
class CCatmullCurve;
class FL_DepthSlots;
class FL_ValueCompactor;
class UT_Matrix4;
class flaMovie;

// One placed object of a frame.
struct FL_PlacementRecord {
    int32_t characterId = 0;
    flaPlacement placement;
};

class FL_ImportPeg {
public:
    // Keys the pegs of one import take on every frame, all slots together:
    // one object through three minutes at 24 frames a second, or eight
    // through 512 frames. Beyond that a curve keys only the frames where its
    // slot's values change and the two ends of each stretch where they stay:
    // the same motion, with the work and the stored keys following what the
    // movie really holds rather than the frame count its header states (a
    // few bytes can ask for 65,535 still frames).
    static constexpr size_t kMaxFrameKeys = 4'096;

    FL_ImportPeg(CDopeSheetObj& scene, const char* name, const flaMovie& movie, int slotCount,
                 const std::vector<int32_t>& slotLevels, const FL_DepthSlots& depthSlots, const UT_Matrix4& matrix);
    virtual ~FL_ImportPeg();
    FL_ImportPeg(const FL_ImportPeg&) = delete;
    FL_ImportPeg& operator=(const FL_ImportPeg&) = delete;

    void RecordFrame(const std::vector<FL_PlacementRecord>& records, int frame, FL_ValueCompactor& compactor);
    void BuildCurves(int frameCount);
    void AppendPegLevels(std::vector<int32_t>& ids) const;

    // Recorded values, frame × slot count + slot.
    const std::vector<double>& GetX() const { return m_x; }
    const std::vector<double>& GetY() const { return m_y; }
    const std::vector<double>& GetDepth() const { return m_depth; }
    const std::vector<double>& GetScaleX() const { return m_scaleX; }
    const std::vector<double>& GetScaleY() const { return m_scaleY; }
    const std::vector<double>& GetRotation() const { return m_rotation; }

private:
    void CreatePegs(const char* name, int frameCount, int slotCount, const std::vector<int32_t>& slotLevels);
    void RecordPlacement(const flaPlacement& placement, int frame);
    void BuildPathCurve(CCatmullCurve& path, size_t first, size_t last, int n, CFunctionBase* linked,
                        bool everyFrame);
    void BuildValueCurve(CFunctionBase& curve, const std::vector<double>& values, size_t first, size_t last, int n,
                         bool everyFrame);
    // Whether the values at index i equal those of the frames before and
    // after it (i is neither end of the curve).
    bool PathHeldAt(size_t i) const;
    bool ValueHeldAt(const std::vector<double>& values, size_t i) const;

    CDopeSheetObj& m_scene;
    const FL_DepthSlots& m_depthSlots;
    const UT_Matrix4& m_matrix;
    std::vector<int32_t> m_pegLevels;
    size_t m_slotCount;
    std::vector<double> m_x, m_y, m_depth, m_scaleX, m_scaleY, m_rotation;
};
