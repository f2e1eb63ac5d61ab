#pragma once

#include <cstdint>

class CGraphicOps;

// Two lines through the world origin across the whole view rectangle, one
// horizontal and one vertical on screen, in the 0xBBGGRR colour.
void SP_DrawOriginAxes(CGraphicOps& ops, uint32_t rgb);
