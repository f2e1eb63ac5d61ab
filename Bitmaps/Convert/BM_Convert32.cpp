/*
 * Instantiates BM_Convert for the four 32-bit destination types declared extern in BM_Convert.h,
 * each with all fifteen source cases.
 */
#include "Convert/BM_ConvertInto.h"

template bool BM_Convert<BM_PixelBgra32>(BM_PixelMap<BM_PixelBgra32>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelRgba32>(BM_PixelMap<BM_PixelRgba32>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelArgb32>(BM_PixelMap<BM_PixelArgb32>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelHsva32>(BM_PixelMap<BM_PixelHsva32>&, const BM_Bitmap&);
