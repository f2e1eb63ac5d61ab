/*
 * Instantiates BM_Convert for the three 16-bit destination types declared extern in BM_Convert.h.
 */
#include "Convert/BM_ConvertInto.h"

template bool BM_Convert<BM_PixelBgra16>(BM_PixelMap<BM_PixelBgra16>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelArgb16>(BM_PixelMap<BM_PixelArgb16>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelRgba16>(BM_PixelMap<BM_PixelRgba16>&, const BM_Bitmap&);
