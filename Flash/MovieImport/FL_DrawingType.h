#pragma once
// The rules of one element kind of the Flash import: which shapes it takes,
// how a shape becomes a drawing, how its placement is corrected for that
// drawing, and which kind of level holds the drawings.

class GR_DrawingObj;
class flaPlacement;
class flaShape;

class FL_DrawingType {
public:
    virtual ~FL_DrawingType() = default;
    virtual bool Accepts(const flaShape* shape) const = 0;
    // A new drawing the caller owns, or null.
    virtual GR_DrawingObj* MakeDrawing(const flaShape& shape) = 0;
    virtual void AdjustPlacement(const flaShape& shape, flaPlacement& placement, GR_DrawingObj& drawing) const = 0;
    virtual void GetLevelKind(int& kind) const = 0;
};
