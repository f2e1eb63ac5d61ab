/*
 * Instantiates BM_Convert for the three 24-bit destination types declared extern in BM_Convert.h.
 */
#include "Convert/BM_ConvertInto.h"

template bool BM_Convert<BM_PixelBgr24>(BM_PixelMap<BM_PixelBgr24>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelRgb24>(BM_PixelMap<BM_PixelRgb24>&, const BM_Bitmap&);
template bool BM_Convert<BM_PixelHsv24>(BM_PixelMap<BM_PixelHsv24>&, const BM_Bitmap&);
