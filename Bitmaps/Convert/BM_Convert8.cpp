/*
 * Instantiates BM_Convert for the two 8-bit destination types.
 */
#include "Convert/BM_ConvertInto.h"

template bool BM_Convert<BM_Pixel8>(BM_PixelMap<BM_Pixel8>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelGray8>(BM_PixelMap<BM_PixelGray8>&, const BM_Bitmap&);
