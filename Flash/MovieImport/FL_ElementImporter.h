#pragma once
// One element kind of a Flash import: a drawing level per depth slot (the
// most objects of the kind one frame shows), every shape character drawn
// once and exposed wherever it is placed, and the placements handed to the
// pegs that move the slots.

#include "MovieImport/FL_DepthSlots.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDopeSheetObj;
class FL_DrawingType;
class FL_ImportPeg;
class FL_ValueCompactor;
class UT_Matrix4;
class flaFrame;
class flaMovie;
class flaShape;

class FL_ElementImporter {
public:
    // Makes the kind's levels and pegs at once.
    FL_ElementImporter(CDopeSheetObj& scene, const char* name, const flaMovie& movie, const UT_Matrix4& placement,
                       FL_DrawingType& type);
    ~FL_ElementImporter();
    FL_ElementImporter(const FL_ElementImporter&) = delete;
    FL_ElementImporter& operator=(const FL_ElementImporter&) = delete;

    void ProcessFrame(const flaFrame& frame, int frameIndex, int frameCount, FL_ValueCompactor& compactor);
    void FinishFrames(int frameCount);
    // The slot levels, then the peg levels.
    void CollectLevels(std::vector<int32_t>& ids) const;

    const FL_DrawingType& GetDrawingType() const { return m_type; }
    const std::vector<int32_t>& GetSlotLevels() const { return m_slotLevels; }
    const FL_ImportPeg* GetPegImport() const { return m_peg.get(); }

    // The largest number of the type's objects one frame of the movie shows.
    static int CountSlots(const flaMovie& movie, const FL_DrawingType& type);

private:
    void CreateEmptyCells(int frameCount);

    CDopeSheetObj& m_scene;
    std::vector<int32_t> m_slotLevels;
    FL_DrawingType& m_type;
    std::map<const flaShape*, int32_t> m_drawingCache;
    FL_DepthSlots m_depthSlots;
    std::unique_ptr<FL_ImportPeg> m_peg;
};
