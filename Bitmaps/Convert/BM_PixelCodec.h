/*
 * Source<S> reads pixel x of a row as Rgb through Read, or as raw channels through ReadHsv or Grey
 * for the HSV and grey families. Destination<D> writes one pixel at a pointer, from Rgb through
 * Write, or from Hsv through WriteHsv for the HSV types. ConvertPixel picks one path per type pair
 * at compile time, going direct where a pass through Rgb would alter values, and passes the
 * source's kAlpha so that sources without alpha give opaque pixels. Sources take a row and an
 * index, which lets sub-byte grey formats pick out their bits; destinations take the pixel's own
 * address, and the caller steps by kBytes.
 */
#pragma once

// Per-pixel decoding and encoding of the fifteen pixel types, shared by the
// pair converters. Everything is integer arithmetic on values 0..255.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "Bitmap/BM_PixelTypes.h"

namespace bm_codec {

// Truncated x / 255 for every x below 65536 (the formulas never exceed
// 255 * 255), by one multiply and shift.
constexpr unsigned Div255(unsigned x) { return (x * 0x8081u) >> 23; }

// A decoded colour with each channel in 0..255; a is alpha, where 255 is opaque.
struct Rgb {
    unsigned r, g, b, a;
};
// h runs once round the hue circle over 0..255, so RgbToHsv puts pure green at 85 and pure blue at
// 170.
struct Hsv {
    unsigned h, s, v;
};

// p, q and t are v reduced by s, by s times the fraction f, and by s times its complement; the
// sector picks which of v, p, q and t goes in each channel. A grey (s 0) returns early. Alpha is
// always 255 here, and the HSVA source overwrites it afterwards.
inline Rgb HsvToRgb(Hsv c)
{
    if (c.s == 0)
        return {c.v, c.v, c.v, 255};
    // sector is 3h / 128, giving 0..5 for h 0..255, and f is the position inside the sector scaled
    // to 0..254. For h 100: 3h is 300, sector is 2, and f = 2 * (300 - 256) = 88.
    const unsigned sector = (3 * c.h) >> 7;
    const unsigned f = 2 * (3 * c.h - 128 * sector);
    const unsigned p = Div255(c.v * (255 - c.s));
    const unsigned q = Div255(c.v * (255 - Div255(c.s * f)));
    const unsigned t = Div255(c.v * (255 - Div255(c.s * (255 - f))));
    switch (sector) {
    case 0: return {c.v, t, p, 255};
    case 1: return {q, c.v, p, 255};
    case 2: return {p, c.v, t, 255};
    case 3: return {p, q, c.v, 255};
    case 4: return {t, p, c.v, 255};
    default: return {c.v, p, q, 255};
    }
}

// Each branch starts at the hue of the largest channel and adds up to ±42 from the other two
// channels' difference over delta. Ties go to red, then to green. Black returns all zeros, and any
// grey gets hue 0 and saturation 0.
inline Hsv RgbToHsv(unsigned r, unsigned g, unsigned b)
{
    const unsigned v = std::max({r, g, b});
    const int delta = int(v - std::min({r, g, b}));
    if (v == 0)
        return {0, 0, 0};
    // For (200, 100, 50): delta is 150 and s = 255 * 150 / 200 = 191.
    const unsigned s = 255u * unsigned(delta) / v;
    if (delta == 0)
        return {0, s, v};
    int h;
    if (r == v)
        h = (int(g) - int(b)) * 128 / (3 * delta);
    else if (g == v)
        h = 85 + (int(b) - int(r)) * 128 / (3 * delta);
    else
        h = 170 + (int(r) - int(g)) * 128 / (3 * delta);
    // Integer division truncates toward zero, so red-branch hues fall in -42..42 and negatives
    // wrap. Magenta (255, 0, 255) gives -32640 / 765 = -42, which becomes 214.
    if (h < 0)
        h += 256;
    return {unsigned(h), s, v};
}

// Decoding families of the source types.
enum class Family { Colour, Hsv, Grey, Pixel8 };

template <class S> struct Source;

// At widens x to size_t before multiplying, so a pixel's byte offset is not computed in 32 bits.
template <class S, unsigned Bytes>
struct ByteSource {
    static constexpr unsigned kBytes = Bytes;
    static const std::uint8_t* At(const std::uint8_t* row, std::uint32_t x) { return row + std::size_t(x) * Bytes; }
};

template <> struct Source<BM_PixelBgra32> : ByteSource<BM_PixelBgra32, 4> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[2], p[1], p[0], p[3]}; }
};
template <> struct Source<BM_PixelRgba32> : ByteSource<BM_PixelRgba32, 4> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[0], p[1], p[2], p[3]}; }
};
template <> struct Source<BM_PixelArgb32> : ByteSource<BM_PixelArgb32, 4> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[1], p[2], p[3], p[0]}; }
};
template <> struct Source<BM_PixelBgr24> : ByteSource<BM_PixelBgr24, 3> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = false;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[2], p[1], p[0], 255}; }
};
template <> struct Source<BM_PixelRgb24> : ByteSource<BM_PixelRgb24, 3> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = false;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[0], p[1], p[2], 255}; }
};
template <> struct Source<BM_PixelHsva32> : ByteSource<BM_PixelHsva32, 4> {
    static constexpr Family kFamily = Family::Hsv;
    static constexpr bool kAlpha = true;
    // ReadHsv hands over the stored channels unchanged for the direct HSV paths in ConvertPixel;
    // Read goes through HsvToRgb and then takes alpha from byte 3.
    static Hsv ReadHsv(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[0], p[1], p[2]}; }
    static unsigned Alpha(const std::uint8_t* row, std::uint32_t x) { return At(row, x)[3]; }
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        Rgb c = HsvToRgb(ReadHsv(row, x));
        c.a = Alpha(row, x);
        return c;
    }
};
template <> struct Source<BM_PixelHsv24> : ByteSource<BM_PixelHsv24, 3> {
    static constexpr Family kFamily = Family::Hsv;
    static constexpr bool kAlpha = false;
    static Hsv ReadHsv(const std::uint8_t* row, std::uint32_t x) { auto p = At(row, x); return {p[0], p[1], p[2]}; }
    static unsigned Alpha(const std::uint8_t*, std::uint32_t) { return 255; }
    static Rgb Read(const std::uint8_t* row, std::uint32_t x) { return HsvToRgb(ReadHsv(row, x)); }
};

// Two bytes as one value with the first byte high: 0x12, 0x34 gives 0x1234. PutWord is the
// inverse.
inline unsigned Word(const std::uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

template <> struct Source<BM_PixelBgra16> : ByteSource<BM_PixelBgra16, 2> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        const unsigned w = Word(At(row, x));
        // Blue is in bits 15..11, green in 10..6, red in 5..1 and alpha in bit 0. Shifting left by
        // 3 maps 31 to 248, so a full channel never reads back as 255.
        return {(w >> 1 & 31) << 3, (w >> 6 & 31) << 3, (w >> 11 & 31) << 3, (w & 1) ? 255u : 0u};
    }
};
template <> struct Source<BM_PixelArgb16> : ByteSource<BM_PixelArgb16, 2> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        const unsigned w = Word(At(row, x));
        return {(w >> 10 & 31) << 3, (w >> 5 & 31) << 3, (w & 31) << 3, (w & 0x8000) ? 255u : 0u};
    }
};
template <> struct Source<BM_PixelRgba16> : ByteSource<BM_PixelRgba16, 2> {
    static constexpr Family kFamily = Family::Colour;
    static constexpr bool kAlpha = true;
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        const unsigned w = Word(At(row, x));
        // Four bits per channel, from the high nibble down: red, green, blue, alpha. The value 15
        // expands to 240.
        return {(w >> 12) << 4, (w >> 8 & 15) << 4, (w >> 4 & 15) << 4, (w & 15) << 4};
    }
};
template <> struct Source<BM_Pixel8> : ByteSource<BM_Pixel8, 1> {
    static constexpr Family kFamily = Family::Pixel8;
    static constexpr bool kAlpha = false;
    static unsigned Byte(const std::uint8_t* row, std::uint32_t x) { return row[x]; }
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        const unsigned v = row[x];
        // Red is in bits 0..1, green in 2..4 and blue in 5..7. The byte 0xFF reads as (192, 224,
        // 224), which Destination<BM_Pixel8> encodes back to 0xFF.
        return {(v & 3) << 6, (v >> 2 & 7) << 5, (v >> 5) << 5, 255};
    }
};

// Grey sources: 8, 4, 2 or 1 bits of grey level, leftmost pixel in the high bits.
template <unsigned Bits>
struct GreySource {
    static constexpr Family kFamily = Family::Grey;
    static constexpr bool kAlpha = false;
    static unsigned Grey(const std::uint8_t* row, std::uint32_t x)
    {
        if constexpr (Bits == 8) {
            return row[x];
        } else {
            constexpr unsigned perByte = 8 / Bits;
            // The leftmost pixel sits in the high bits. With 2 bits, pixel 5 is in byte 1 at shift
            // (3 - 1) * 2 = 4, and level 3 widens to 3 << 6 = 192.
            const unsigned shift = (perByte - 1 - x % perByte) * Bits;
            const unsigned v = row[x / perByte] >> shift & ((1u << Bits) - 1);
            // One-bit maps widen to 0 or 255 rather than to 0 or 128.
            if constexpr (Bits == 1)
                return v ? 255u : 0u;
            else
                return v << (8 - Bits);
        }
    }
    static Rgb Read(const std::uint8_t* row, std::uint32_t x)
    {
        const unsigned y = Grey(row, x);
        return {y, y, y, 255};
    }
};
template <> struct Source<BM_PixelGray8> : GreySource<8> {};
template <> struct Source<BM_Pixel4> : GreySource<4> {};
template <> struct Source<BM_Pixel2> : GreySource<2> {};
template <> struct Source<BM_Pixel1> : GreySource<1> {};

// Encoding, by destination type. `hasAlpha` false: the source has none.
template <class D> struct Destination;

// R, G, B and A are each channel's byte offset within the pixel; a negative A means a three-byte
// format with no alpha byte.
template <int R, int G, int B, int A>
struct ByteDestination {
    static constexpr unsigned kBytes = A < 0 ? 3 : 4;
    static void Write(std::uint8_t* p, Rgb c, bool hasAlpha)
    {
        p[R] = std::uint8_t(c.r);
        p[G] = std::uint8_t(c.g);
        p[B] = std::uint8_t(c.b);
        if constexpr (A >= 0)
            p[A] = std::uint8_t(hasAlpha ? c.a : 255);
    }
};
template <> struct Destination<BM_PixelBgra32> : ByteDestination<2, 1, 0, 3> {};
template <> struct Destination<BM_PixelRgba32> : ByteDestination<0, 1, 2, 3> {};
template <> struct Destination<BM_PixelArgb32> : ByteDestination<1, 2, 3, 0> {};
template <> struct Destination<BM_PixelBgr24> : ByteDestination<2, 1, 0, -1> {};
template <> struct Destination<BM_PixelRgb24> : ByteDestination<0, 1, 2, -1> {};

template <bool Alpha>
struct HsvDestination {
    static constexpr unsigned kBytes = Alpha ? 4 : 3;
    static void WriteHsv(std::uint8_t* p, Hsv c, unsigned alpha)
    {
        p[0] = std::uint8_t(c.h);
        p[1] = std::uint8_t(c.s);
        p[2] = std::uint8_t(c.v);
        if constexpr (Alpha)
            p[3] = std::uint8_t(alpha);
    }
    // The stored hue comes from RgbToHsv. Alpha follows the same rule as the byte formats and is
    // dropped when the type has no alpha byte.
    static void Write(std::uint8_t* p, Rgb c, bool hasAlpha) { WriteHsv(p, RgbToHsv(c.r, c.g, c.b), hasAlpha ? c.a : 255); }
};
template <> struct Destination<BM_PixelHsva32> : HsvDestination<true> {};
template <> struct Destination<BM_PixelHsv24> : HsvDestination<false> {};

inline void PutWord(std::uint8_t* p, unsigned w)
{
    p[0] = std::uint8_t(w >> 8);
    p[1] = std::uint8_t(w);
}
// The pixel is opaque when the source has no alpha or its alpha is 16 or more. An alpha of 15
// becomes transparent.
inline unsigned AlphaBit(Rgb c, bool hasAlpha) { return !hasAlpha || (c.a & 0xF0) ? 1u : 0u; }

template <> struct Destination<BM_PixelBgra16> {
    static constexpr unsigned kBytes = 2;
    static void Write(std::uint8_t* p, Rgb c, bool hasAlpha)
    {
        // Keeps each channel's top five bits, in the same layout that Source<BM_PixelBgra16>
        // reads, so 255 is stored as 31 and reads back as 248.
        PutWord(p, (c.b >> 3) << 11 | (c.g >> 3) << 6 | (c.r >> 3) << 1 | AlphaBit(c, hasAlpha));
    }
};
template <> struct Destination<BM_PixelArgb16> {
    static constexpr unsigned kBytes = 2;
    static void Write(std::uint8_t* p, Rgb c, bool hasAlpha)
    {
        PutWord(p, AlphaBit(c, hasAlpha) << 15 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
};
template <> struct Destination<BM_PixelRgba16> {
    static constexpr unsigned kBytes = 2;
    static void Write(std::uint8_t* p, Rgb c, bool hasAlpha)
    {
        // Keeps each channel's top nibble; a source without alpha stores 15.
        PutWord(p, (c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | (hasAlpha ? c.a >> 4 : 15u));
    }
};
template <> struct Destination<BM_Pixel8> {
    static constexpr unsigned kBytes = 1;
    // Keeps the top three bits of blue and green and the top two bits of red, in the same layout
    // that Source<BM_Pixel8> reads.
    static void Write(std::uint8_t* p, Rgb c, bool) { *p = std::uint8_t((c.b >> 5) << 5 | (c.g >> 5) << 2 | c.r >> 6); }
};
template <> struct Destination<BM_PixelGray8> {
    static constexpr unsigned kBytes = 1;
    // The level is the largest channel (the HSV value), not a weighted luminance, so pure red
    // becomes 255.
    static void Write(std::uint8_t* p, Rgb c, bool) { *p = std::uint8_t(std::max({c.r, c.g, c.b})); }
};

template <class T>
constexpr bool kIsHsv = std::is_same_v<T, BM_PixelHsva32> || std::is_same_v<T, BM_PixelHsv24>;

// One pixel x of a source row into the destination pixel at `out`.
template <class D, class S>
inline void ConvertPixel(const std::uint8_t* row, std::uint32_t x, std::uint8_t* out)
{
    using Src = Source<S>;
    using Dst = Destination<D>;
    // A grey map written into BM_Pixel8 and read back into BM_PixelGray8 comes back byte for byte,
    // because both directions copy the level instead of using 3-3-2 codes.
    if constexpr (kIsHsv<D> && kIsHsv<S>) {
        // Between the two HSV types the channels are kept as they are.
        Dst::WriteHsv(out, Src::ReadHsv(row, x), 255);
    } else if constexpr (std::is_same_v<D, BM_Pixel8> && Src::kFamily == Family::Grey) {
        // Grey levels go into the 8-bit map as grey levels, not 3-3-2 codes.
        *out = std::uint8_t(Src::Grey(row, x));
    } else if constexpr (std::is_same_v<D, BM_PixelGray8> && std::is_same_v<S, BM_Pixel8>) {
        *out = row[x];
    } else if constexpr (kIsHsv<D> && Src::kFamily == Family::Grey) {
        // Hue 0 and saturation 0 with the level as value, which HsvToRgb turns back into the same
        // grey. Grey sources have no alpha, so 255 is stored.
        const unsigned y = Src::Grey(row, x);
        Dst::WriteHsv(out, Hsv{0, 0, y}, 255);
    } else if constexpr (std::is_same_v<D, BM_PixelGray8> && Src::kFamily == Family::Hsv) {
        // HSV to RGB always yields V as the largest channel.
        *out = std::uint8_t(Src::ReadHsv(row, x).v);
    } else {
        // Src::kAlpha decides whether c.a is kept or replaced by opaque.
        Dst::Write(out, Src::Read(row, x), Src::kAlpha);
    }
}

} // namespace bm_codec
