#pragma once

#include "View/CCanvasObj.h"

class CGraphicOps;

// A layer that calls one member function of an object that is not a layer
// itself: how one object (the grid, the static light table, the drawing
// tool manager) contributes layers at two depths, under and over the
// drawing. The object is not owned.
template <class T> class CCanvasObjFunctionAdapter : public CCanvasObj {
public:
    using Function = void (T::*)(CGraphicOps&);

    CCanvasObjFunctionAdapter(Function function, T* target) : m_function(function), m_target(target) {}

    void Draw(CGraphicOps& ops) override
    {
        if (m_target && m_function)
            (m_target->*m_function)(ops);
    }
    T* GetTarget() const { return m_target; }
    Function GetFunction() const { return m_function; }

private:
    Function m_function;
    T* m_target;
};
