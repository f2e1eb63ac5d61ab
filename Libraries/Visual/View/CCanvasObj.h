#pragma once

class CGraphicOps;

// One drawing layer of a canvas view (the drawing, the grid, the light
// tables, the onion skin, tool feedback): it draws itself with the given
// view state into the state's target canvas. The views derive their layers
// from it; the view's layer list owns them.
class CCanvasObj
{
public:
    CCanvasObj() = default;
    CCanvasObj(const CCanvasObj&) = delete;
    CCanvasObj& operator=(const CCanvasObj&) = delete;
    virtual ~CCanvasObj() = default;

    virtual void Draw(CGraphicOps& ops) = 0;
};
