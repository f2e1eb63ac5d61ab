/*
 * Holds the two callbacks installed by the window side and calls them on request. A call does
 * nothing until its callback is set, or when the view (or, for add, the colour) is null.
 */
#include "Controls/DS_SLTViewBridges.h"

namespace {

void (*gDS_SLTViewBridgesRecalc)(void*) = nullptr;
void (*gDS_SLTViewBridgesColorMatrixAdd)(void*, CM_BaseColorObj*) = nullptr;

} // namespace

void StaticLightMatrix_setRecalc(void (*recalc)(void* view)) { gDS_SLTViewBridgesRecalc = recalc; }

void StaticLightMatrix_recalc(void* view)
{
    if (gDS_SLTViewBridgesRecalc && view)
        gDS_SLTViewBridgesRecalc(view);
}

void ColorMatrix_setAdd(void (*add)(void* view, CM_BaseColorObj* color)) { gDS_SLTViewBridgesColorMatrixAdd = add; }

void ColorMatrix_add(void* view, CM_BaseColorObj* color)
{
    if (gDS_SLTViewBridgesColorMatrixAdd && view && color)
        gDS_SLTViewBridgesColorMatrixAdd(view, color);
}
