/*
 * Converts a placement between its decomposed form (position in frame widths, two scales and a
 * rotation) and SWF MATRIX terms. Write builds the 16.16 scale and rotate-skew terms from the
 * rotation and scales, and the twip translation from the writer's width. Read goes the other way
 * through SetFromTerms, dividing the translation by the reader's width. Write takes its width from
 * the writer, so a writer whose width was never set puts every translation at zero.
 */
#include "Records/flaPlacement.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "Records/flaRecordTerms.h"

#include <cmath>

bool flaPlacement::Equals(const flaPlacement& other) const
{
    return m_depth == other.m_depth && m_rotation == other.m_rotation && m_scaleX == other.m_scaleX &&
           m_scaleY == other.m_scaleY && m_x == other.m_x && m_y == other.m_y && m_z == other.m_z;
}

void flaPlacement::Write(flaDump& dump) const
{
    // fmod keeps the sign, so a rotation of -7 radians becomes about -0.717.
    const double r = std::fmod(double(m_rotation), 2.0 * M_PI);
    const double c = std::cos(r);
    const double s = std::sin(r);
    // The terms are 16.16. Example: scaleX 2 at rotation 0 gives a scale term of 131072 and skew
    // terms of 0.
    const int32_t scale[2] = {flaClampTerm(m_scaleX * c * 65536.0, kFlaMaxTerm31, dump),
                              flaClampTerm(m_scaleY * c * 65536.0, kFlaMaxTerm31, dump)};
    const int32_t skew[2] = {flaClampTerm(m_scaleX * s * 65536.0, kFlaMaxTerm31, dump),
                             flaClampTerm(-m_scaleY * s * 65536.0, kFlaMaxTerm31, dump)};
    const double w = dump.GetWidth();
    // Example: x of 0.5 with width 640 gives 6400 twips.
    const int32_t translate[2] = {flaClampTerm(double(m_x) * 20.0 * w, kFlaMaxTerm31, dump),
                                  flaClampTerm(double(m_y) * 20.0 * w, kFlaMaxTerm31, dump)};
    dump.Align();
    // An identity scale pair, or a zero skew pair, is flagged absent and costs one bit.
    if (scale[0] == 0x10000 && scale[1] == 0x10000) {
        dump.WriteUBits(0, 1);
    } else {
        const int n = flaSignedBits(scale, 2);
        dump.WriteUBits(1, 1);
        dump.WriteUBits(uint32_t(n), 5);
        dump.WriteSBits(scale[0], n);
        dump.WriteSBits(scale[1], n);
    }
    if (skew[0] == 0 && skew[1] == 0) {
        dump.WriteUBits(0, 1);
    } else {
        const int n = flaSignedBits(skew, 2);
        dump.WriteUBits(1, 1);
        dump.WriteUBits(uint32_t(n), 5);
        dump.WriteSBits(skew[0], n);
        dump.WriteSBits(skew[1], n);
    }
    // The translation is always present, with its own five-bit count.
    const int n = flaSignedBits(translate, 2);
    dump.WriteUBits(uint32_t(n), 5);
    dump.WriteSBits(translate[0], n);
    dump.WriteSBits(translate[1], n);
    dump.Align();
}

void flaPlacement::SetFromTerms(double a, double b, double c, double d)
{
    // Rotation and scaleY come from the second row. Example: a=2, b=0, c=0, d=1 gives rotation 0,
    // scaleY 1 and scaleX 2, unmirrored; a=-1, d=1 instead gives scaleX -1.
    m_rotation = float(std::atan2(c, d));
    m_scaleY = float(std::sqrt(c * c + d * d));
    const double scaleX = std::sqrt(a * a + b * b);
    bool mirrored;
    // When a or d is zero, a quarter turn, the signs of a and d say nothing, so matching signs of
    // b and c decide.
    if (a == 0 || d == 0)
        mirrored = (b < 0 && c < 0) || (b > 0 && c > 0);
    else
        mirrored = (a < 0) != (d < 0);
    m_scaleX = float(mirrored ? -scaleX : scaleX);
}

bool flaPlacement::Read(flaPlacement& placement, flaReader& reader, int depth, float z)
{
    flaRawMatrix raw;
    reader.ReadMatrix(raw);
    if (reader.Overrun())
        return false;
    // A header without a width would divide by zero.
    const double unit = reader.GetWidth() > 0 ? reader.GetWidth() * 20.0 : 20.0;
    placement.m_x = float(raw.translateX / unit);
    placement.m_y = float(raw.translateY / unit);
    placement.m_z = z;
    placement.m_depth = depth;
    // Raw terms are 16.16 fixed point, so 65536 is a factor of one.
    placement.SetFromTerms(raw.scaleX / 65536.0, raw.rotateSkew0 / 65536.0, raw.rotateSkew1 / 65536.0,
                           raw.scaleY / 65536.0);
    return true;
}
