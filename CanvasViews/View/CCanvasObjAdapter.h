#pragma once

#include "View/CCanvasObj.h"

class CGraphicOps;
class DT_DrawingToolManager;

// Puts an object that is not a layer itself (a light table, the onion skin,
// the drawing tool manager) into a view's layer list. The layer draws the
// object through the one drawing function bound for its type: Draw, unless
// a specialisation below names another. The object is not owned.
template <class T> class CCanvasObjAdapter : public CCanvasObj {
public:
    explicit CCanvasObjAdapter(T* target) : m_target(target) {}

    void Draw(CGraphicOps& ops) override;
    T* GetTarget() const { return m_target; }

private:
    T* m_target;
};

template <class T> void CCanvasObjAdapter<T>::Draw(CGraphicOps& ops)
{
    if (m_target)
        m_target->Draw(ops);
}

// The drawing tool manager's layer is what its current tool draws over the
// drawing.
template <> void CCanvasObjAdapter<DT_DrawingToolManager>::Draw(CGraphicOps& ops);
