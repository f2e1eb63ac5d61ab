#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class BM_Bitmap;
class VS_CanvasObj;
class VS_CanvasTextureObj;

// Drawing a bitmap through OpenGL: the bitmap becomes one texture, or tiles
// of textures when it is larger than the largest texture, each a power of
// two wide and high, recorded as textured quads that cover the square from
// -0.5 to 0.5 around the origin (first row at the top). The caller sizes
// and places the square through the model-view matrix.

// One tile: the bitmap rectangle it holds, its texture size, the part of
// the texture it shows and where that part lands (fractions of the bitmap).
struct VS_TextureTile
{
    uint32_t x, y, width, height;
    uint32_t textureWidth, textureHeight;
    float s0, t0, s1, t1;
    float x0, y0, x1, y1;
};

// The smallest power of two of at least e, at most `max`.
uint32_t VS_TexturePow2(uint32_t e, int32_t max);
// Tiles of `max` pixels that overlap their neighbours by two, row by row.
// Neighbouring tiles meet at the middle of their overlap: each shows its
// texels from the second one on (after the first row or column) and up to
// the last but one (before the last), so every pixel is drawn once, by the
// texel that holds it, and sampling never reaches a texture's padded edge.
// Empty for a bitmap that fits one texture or a maximum below 3.
std::vector<VS_TextureTile> VS_TextureTiles(uint32_t width, uint32_t height, int32_t max);

// Makes a texture of a pixel map (components, format and type after its
// pixel format); the canvas's texture making.
using VS_TextureUploader = std::function<VS_CanvasTextureObj*(const BM_Bitmap& map)>;
// Records one textured quad (the record owns the texture).
using VS_TexturedQuadRecorder = std::function<void(VS_CanvasTextureObj* texture, const VS_TextureTile& tile)>;

// Draws the bitmap as textures when its format is one of Rgb24, Bgr24,
// Rgba32, Bgra32 and Argb32 (compared exactly); false for any other.
bool VS_DrawBitmapTexture(const BM_Bitmap& bitmap, int32_t maxTextureSize, const VS_TextureUploader& upload,
                          const VS_TexturedQuadRecorder& record);
// The recorder of a display list: a record of kind 33 with its four arrays.
void VS_RecordTexturedQuad(VS_CanvasObj& list, VS_CanvasTextureObj* texture, const VS_TextureTile& tile);
// A texture of the current OpenGL context from a map of one of the five
// formats (Bgr24 and Bgra32 through converted copies); null otherwise.
VS_CanvasTextureObj* VS_UploadTextureGL(const BM_Bitmap& map);
// GL_MAX_TEXTURE_SIZE of the current context, at most 1024, read once it is
// not 0; 0 while no context answers.
int32_t VS_GetMaxTextureSizeGL();

// Copies min(width, source width - sx, destination width - dx) columns and
// likewise rows between two maps of one pixel size.
void VS_CopyPixelRect(BM_Bitmap& destination, uint32_t dx, uint32_t dy, uint32_t width, uint32_t height,
                      const BM_Bitmap& source, uint32_t sx, uint32_t sy);
