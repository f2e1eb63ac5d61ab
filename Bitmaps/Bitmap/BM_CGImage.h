#pragma once

class BM_Bitmap;
typedef struct _cairo_surface cairo_surface_t;

// The alpha information the drawing system is given for a map.
enum BM_ImageAlphaInfo : int {
    kBM_AlphaNone = 0,
    kBM_AlphaPremultipliedLast = 1,
    kBM_AlphaPremultipliedFirst = 2,
    kBM_AlphaLast = 3,
    kBM_AlphaFirst = 4,
    kBM_AlphaNoneSkipLast = 5,
    kBM_AlphaNoneSkipFirst = 6,
};

// How a map is described to the drawing system.
struct BM_CGImageInfo {
    unsigned bitsPerComponent;  // 4 for 16-bit maps, else 8
    unsigned bitsPerPixel;
    bool gray;                  // grey colour space (8-bit maps), else RGB
    BM_ImageAlphaInfo alphaInfo;
};

BM_CGImageInfo BM_GetCGImageInfo(const BM_Bitmap& map);

// A Cairo image surface showing the map. A BM_PixelBgra32 map (whose bytes
// are already Cairo's native order) is viewed in place: the map must outlive
// the surface and what is drawn into the surface lands in the map. Every
// other map is shown through a converted copy: 8-bit and smaller maps as
// grey levels, the others in colour, with the alpha of BM_GetCGImageInfo
// (none: opaque). Null for an empty map. The caller destroys the surface.
// With withPictureAlpha, a BM_PixelBgra32 map that is not marked opaque is a
// picture whose fourth byte is its alpha: it is shown through a copy that
// keeps that alpha (premultiplied unless the map already is), so that it
// blends over what lies beneath.
cairo_surface_t* BM_CreateCGImage(const BM_Bitmap& map, bool withPictureAlpha = false);
