#pragma once

class CM_BaseColorObj;

// The plain functions through which engine objects reach the matrix views of
// the window side, each installed by its view's class. They sit apart from
// the panel's implementation so that the colour panels, which use only the
// colour matrix's, take nothing else of the light table with them.

// The window side's re-layout of the static light table's matrix.
void StaticLightMatrix_setRecalc(void (*recalc)(void* view));
void StaticLightMatrix_recalc(void* view);

// Appends a colour to the swatch matrix of the colour panels, for the
// colour-list implementation that loads a palette into it. A null view or
// colour, or none installed, does nothing.
void ColorMatrix_setAdd(void (*add)(void* view, CM_BaseColorObj* color));
void ColorMatrix_add(void* view, CM_BaseColorObj* color);
