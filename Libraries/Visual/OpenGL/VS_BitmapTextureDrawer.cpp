/*
 * Turns a bitmap into OpenGL textures and records them as textured quads. VS_DrawBitmapTexture
 * copies the bitmap into one power-of-two texture, or into overlapping tiles laid out by
 * VS_TextureTiles when a side exceeds the maximum. It repeats the edge pixels into each texture's
 * padding, then hands each copy to an uploader and each resulting texture, with its tile, to a
 * recorder. VS_UploadTextureGL and VS_RecordTexturedQuad are the uploader and recorder the GL
 * canvas passes in, and VS_GetMaxTextureSizeGL caches the size limit the tiling uses.
 */
#include "OpenGL/VS_BitmapTextureDrawer.h"

#include "OpenGL/VS_CanvasTextureObjGL.h"

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "DisplayList/VS_CanvasObj.h"
#include "DisplayList/VS_Opcodes.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Cached answer of VS_GetMaxTextureSizeGL; 0 means not read yet, so a call made without a context
// is tried again on the next call.
int32_t g_textureDrawerMaxSize = 0;

bool VS_BitmapTextureDrawerDrawable(BM_PixelFormat f)
{
    return f == kBM_FormatRgb24 || f == kBM_FormatBgr24 || f == kBM_FormatRgba32 || f == kBM_FormatBgra32 ||
           f == kBM_FormatArgb32;
}

// Repeats the last column and row into the padding, so that filtering at
// the picture's edge does not blend in the zeroed rest of the texture.
void VS_BitmapTextureDrawerDuplicateEdges(BM_Bitmap& tex, uint32_t w, uint32_t h)
{
    // Bytes per pixel; the byte copies below work in whole-byte pixels.
    const size_t bpp = tex.BitsPerPixel() / 8;
    const uint32_t tw = tex.GetWidth(), th = tex.GetHeight();
    if (w == 0 || h == 0)
        return;
    // Only a texture wider than the picture has a column to the right of it to fill.
    if (w < tw) {
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(tex.GetPixelAddress(w, y), tex.GetPixelAddress(w - 1, y), bpp);
    }
    // The row of w pixels just below the picture repeats its last row.
    if (h < th)
        std::memcpy(tex.GetPixelAddress(0, h), tex.GetPixelAddress(0, h - 1), bpp * w);
    // The corner texel below and to the right takes the picture's bottom-right pixel.
    if (w < tw && h < th)
        std::memcpy(tex.GetPixelAddress(w, h), tex.GetPixelAddress(w - 1, h - 1), bpp);
}

// Level 0 of a new texture from the map's pixels as they lie. glTexImage2D copies them, so the map
// may go away afterwards. A name of 0 from glGenTextures answers null.
VS_CanvasTextureObj* VS_BitmapTextureDrawerUpload(const BM_Bitmap& map, GLint components, GLenum format,
                                                  GLenum type)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return nullptr;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, components, static_cast<GLsizei>(map.GetWidth()),
                 static_cast<GLsizei>(map.GetHeight()), 0, format, type, map.GetPixels());
    return new VS_CanvasTextureObjGL(name);
}

} // namespace

uint32_t VS_TexturePow2(uint32_t e, int32_t max)
{
    if (e <= 1)
        return 1;
    // Example: e = 5 gives log2 5 ≈ 2.32, rounded up to 3, so p = 8; e = 1024 gives exactly 10, so
    // p = 1024.
    const double bits = std::ceil(std::log(static_cast<double>(static_cast<float>(e))) / std::log(2.0));
    uint32_t p = 1u << static_cast<uint32_t>(bits);
    // Rounding of the logarithm must not give a size below the extent.
    while (p < e)
        p <<= 1;
    // The limit wins over the extent: with max 1024, any larger e answers 1024.
    if (max > 0 && p > static_cast<uint32_t>(max))
        p = static_cast<uint32_t>(max);
    return p;
}

std::vector<VS_TextureTile> VS_TextureTiles(uint32_t W, uint32_t H, int32_t max)
{
    std::vector<VS_TextureTile> tiles;
    if (max < 3 || W == 0 || H == 0)
        return tiles;
    const uint32_t m = static_cast<uint32_t>(max);
    // Consecutive tiles start two pixels less than a tile apart, so neighbours share two columns
    // or rows.
    const uint32_t step = m - 2;
    // A tile that reaches the picture's edge is the last of its row (or the
    // last row): one more would only repeat pixels it already shows.
    bool lastRow = false;
    for (uint32_t y = 0; y < H && !lastRow; y += step) {
        const uint32_t h0 = y + m <= H ? m : H - y;
        lastRow = y + h0 == H;
        bool lastColumn = false;
        // Example with W = 2000 and max 1024: step is 1022. The first tile covers x 0 to 1023 and
        // shows texels 0 to 1023. The second starts at 1022, is 978 wide in a 1024 texture,
        // reaches the edge and ends the row.
        for (uint32_t x = 0; x < W && !lastColumn; x += step) {
            const uint32_t w0 = x + m <= W ? m : W - x;
            lastColumn = x + w0 == W;
            VS_TextureTile t;
            t.x = x, t.y = y, t.width = w0, t.height = h0;
            t.textureWidth = VS_TexturePow2(w0, max);
            t.textureHeight = VS_TexturePow2(h0, max);
            // Shown texels: from the second after the first column or row,
            // up to the last but one unless the tile reaches the edge.
            const uint32_t first = x == 0 ? 0 : 1, top = y == 0 ? 0 : 1;
            const uint32_t last = x + w0 == W ? w0 : w0 - 1, bottom = y + h0 == H ? h0 : h0 - 1;
            t.s0 = float(first) / float(t.textureWidth);
            t.t0 = float(top) / float(t.textureHeight);
            t.s1 = float(last) / float(t.textureWidth);
            t.t1 = float(bottom) / float(t.textureHeight);
            // In the example the first tile ends at 1023/2000 of the bitmap and the second starts
            // at (1022 + 1)/2000, so their quads meet without a gap.
            t.x0 = float(x + first) / float(W);
            t.y0 = float(y + top) / float(H);
            t.x1 = float(x + last) / float(W);
            t.y1 = float(y + bottom) / float(H);
            tiles.push_back(t);
        }
    }
    return tiles;
}

void VS_CopyPixelRect(BM_Bitmap& destination, uint32_t dx, uint32_t dy, uint32_t width, uint32_t height,
                      const BM_Bitmap& source, uint32_t sx, uint32_t sy)
{
    // An offset equal to the size passes and copies nothing.
    if (source.BitsPerPixel() != destination.BitsPerPixel() || sx > source.GetWidth() ||
        dx > destination.GetWidth() || sy > source.GetHeight() || dy > destination.GetHeight())
        return;
    const uint32_t columns = std::min({width, source.GetWidth() - sx, destination.GetWidth() - dx});
    const uint32_t rows = std::min({height, source.GetHeight() - sy, destination.GetHeight() - dy});
    const size_t bytes = size_t(columns) * source.BitsPerPixel() / 8;
    for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(destination.GetPixelAddress(dx, dy + r), source.GetPixelAddress(sx, sy + r), bytes);
}

VS_CanvasTextureObj* VS_UploadTextureGL(const BM_Bitmap& map)
{
    switch (map.GetPixelFormat()) {
    case kBM_FormatRgb24: return VS_BitmapTextureDrawerUpload(map, 3, GL_RGB, GL_UNSIGNED_BYTE);
    case kBM_FormatRgba32: return VS_BitmapTextureDrawerUpload(map, 4, GL_RGBA, GL_UNSIGNED_BYTE);
    case kBM_FormatArgb32: {
        // The bytes alpha, red, green, blue as one packed word: read as a
        // native word that is 8_8_8_8_REV on a big-endian machine and
        // 8_8_8_8 on a little-endian one.
        const GLenum type = std::endian::native == std::endian::big ? GL_UNSIGNED_INT_8_8_8_8_REV
                                                                    : GL_UNSIGNED_INT_8_8_8_8;
        return VS_BitmapTextureDrawerUpload(map, 4, GL_BGRA, type);
    }
    case kBM_FormatBgr24: {
        // The converted copy lives only through the upload, which has copied its pixels by then.
        BM_PixelMap<BM_PixelRgb24> copy;
        if (!BM_Convert(copy, map))
            return nullptr;
        return VS_BitmapTextureDrawerUpload(copy, 3, GL_RGB, GL_UNSIGNED_BYTE);
    }
    case kBM_FormatBgra32: {
        BM_PixelMap<BM_PixelRgba32> copy;
        if (!BM_Convert(copy, map))
            return nullptr;
        return VS_BitmapTextureDrawerUpload(copy, 4, GL_RGBA, GL_UNSIGNED_BYTE);
    }
    default: return nullptr;
    }
}

int32_t VS_GetMaxTextureSizeGL()
{
    if (g_textureDrawerMaxSize == 0) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        // Capped at 1024 even where the context allows more.
        g_textureDrawerMaxSize = std::min<GLint>(size, 1024);
    }
    return g_textureDrawerMaxSize;
}

bool VS_DrawBitmapTexture(const BM_Bitmap& bitmap, int32_t max, const VS_TextureUploader& upload,
                          const VS_TexturedQuadRecorder& record)
{
    if (!VS_BitmapTextureDrawerDrawable(bitmap.GetPixelFormat()) || bitmap.IsEmpty() || max < 3)
        return false;
    const uint32_t W = bitmap.GetWidth(), H = bitmap.GetHeight();
    const uint32_t m = static_cast<uint32_t>(max);
    // The whole bitmap fits one texture.
    if (W <= m && H <= m) {
        const uint32_t tw = VS_TexturePow2(W, max), th = VS_TexturePow2(H, max);
        std::unique_ptr<BM_Bitmap> tex(BM_NewPixelMap(bitmap.GetPixelFormat()));
        if (!tex || !tex->Allocate(tw, th))
            return false;
        VS_CopyPixelRect(*tex, 0, 0, W, H, bitmap, 0, 0);
        VS_BitmapTextureDrawerDuplicateEdges(*tex, W, H);
        // The shown part is the picture's W × H texels of the padded texture, and it covers the
        // whole square.
        VS_TextureTile t{0, 0, W, H, tw, th, 0.0f, 0.0f, float(W) / float(tw), float(H) / float(th),
                         0.0f, 0.0f, 1.0f, 1.0f};
        // A failed upload records nothing, yet the call still answers true.
        if (VS_CanvasTextureObj* texture = upload(*tex))
            record(texture, t);
        return true;
    }
    // One scratch buffer of the largest texture size serves every tile.
    std::unique_ptr<BM_Bitmap> buffer(BM_NewPixelMap(bitmap.GetPixelFormat()));
    if (!buffer || !buffer->Allocate(m, m))
        return false;
    std::vector<VS_CanvasTextureObj*> textures;
    const std::vector<VS_TextureTile> tiles = VS_TextureTiles(W, H, max);
    for (const VS_TextureTile& t : tiles) {
        std::unique_ptr<BM_Bitmap> view(BM_NewPixelMap(bitmap.GetPixelFormat()));
        // The view looks at the buffer's memory at the tile's texture size, so its rows are as
        // long as that texture is wide.
        view->Attach(buffer->GetPixels(), t.textureWidth, t.textureHeight, false);
        // Zeroes the whole buffer, so nothing from the previous tile is left in this one's
        // padding.
        std::memset(buffer->GetPixels(), 0, buffer->GetBufferSize());
        // Copies as much of the bitmap from the tile's corner as fits the texture;
        // VS_CopyPixelRect cuts the copy at the bitmap's edge.
        VS_CopyPixelRect(*view, 0, 0, t.textureWidth, t.textureHeight, bitmap, t.x, t.y);
        VS_BitmapTextureDrawerDuplicateEdges(*view, t.width, t.height);
        textures.push_back(upload(*view));
    }
    // Recording waits until every tile is uploaded. A tile whose upload failed is skipped and
    // leaves a hole.
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (textures[k])
            record(textures[k], tiles[k]);
    }
    return true;
}

void VS_RecordTexturedQuad(VS_CanvasObj& list, VS_CanvasTextureObj* texture, const VS_TextureTile& t)
{
    // Bitmap fractions onto the square: x runs from -0.5 to 0.5, and y is flipped so the bitmap's
    // first row lies at +0.5, the top.
    auto* vertices = new VS_VertexArray{{t.x0 - 0.5f, 0.5f - t.y0, 0.0f},
                                        {t.x1 - 0.5f, 0.5f - t.y0, 0.0f},
                                        {t.x1 - 0.5f, 0.5f - t.y1, 0.0f},
                                        {t.x0 - 0.5f, 0.5f - t.y1, 0.0f}};
    // White in byte order on any machine; DrawTriangleFan draws textures with GL_REPLACE, so the
    // texel colour replaces it.
    const uint8_t white[4] = {255, 255, 255, 255};
    uint32_t word;
    std::memcpy(&word, white, 4);
    auto* colors = new VS_ColorArray(4, word);
    // Texture corners follow the vertices: top-left, top-right, bottom-right, bottom-left.
    auto* texCoords = new VS_TexCoordArray{{t.s0, t.t0}, {t.s1, t.t0}, {t.s1, t.t1}, {t.s0, t.t1}};
    list.AppendPrimitive(VS_OpTexturedQuad, vertices, colors, texCoords, texture);
}
