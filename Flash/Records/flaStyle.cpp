/*
 * Holds fill, line and background styles in one class, where the kind decides which fields matter.
 * A gradient owns its entries, each a solid style of its own, which copying duplicates deeply and
 * ClearGradient frees. Write emits the record of the style's kind, turning frame widths into twips
 * and counting any value it clamps. ReadFill and ReadLine build a style from a reader, giving null
 * when the record ran past its tag, and flaFindStyleByIndex maps a record's index to the style in
 * a group's list.
 */
#include "Records/flaStyle.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "Records/flaRecordTerms.h"

#include <memory>

flaStyle::~flaStyle()
{
    ClearGradient();
}

flaStyle::flaStyle(const flaStyle& other)
{
    CopyFrom(other);
}

flaStyle& flaStyle::operator=(const flaStyle& other)
{
    if (this != &other) {
        // Cleared first because CopyFrom appends gradient entries and would otherwise keep the old
        // ones beside the copies.
        ClearGradient();
        CopyFrom(other);
    }
    return *this;
}

void flaStyle::CopyFrom(const flaStyle& other)
{
    m_index = other.m_index;
    m_r = other.m_r;
    m_g = other.m_g;
    m_b = other.m_b;
    m_a = other.m_a;
    m_kind = other.m_kind;
    m_width = other.m_width;
    for (const flaStyle* color : other.m_gradientColors)
        m_gradientColors.push_back(new flaStyle(*color));
    m_gradientRatios = other.m_gradientRatios;
    m_placement = other.m_placement;
    m_bitmapId = other.m_bitmapId;
    m_linear = other.m_linear;
    m_repeat = other.m_repeat;
}

void flaStyle::ClearGradient()
{
    for (flaStyle* color : m_gradientColors)
        delete color;
    m_gradientColors.clear();
    m_gradientRatios.clear();
}

void flaStyle::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    m_r = r;
    m_g = g;
    m_b = b;
    m_a = a;
}

bool flaStyle::AddGradientEntry(flaStyle* color, int ratio)
{
    // On false the colour is not taken, so the caller keeps it; ReadFill releases its entry only
    // on true.
    if (!color || m_gradientColors.size() >= kMaxGradientEntries)
        return false;
    color->SetKind(kSolid);
    m_gradientColors.push_back(color);
    m_gradientRatios.push_back(ratio);
    return true;
}

bool flaStyle::Equals(const flaStyle* other, bool compareMatrix) const
{
    // Kinds must match; the index is never compared, which lets AddStyle reuse a style under
    // another index.
    if (!other || other->m_kind != m_kind)
        return false;
    const bool sameColor = m_r == other->m_r && m_g == other->m_g && m_b == other->m_b && m_a == other->m_a;
    switch (m_kind) {
    case kGradient:
        // Entries are compared in order, colour and ratio together; placement counts only when
        // compareMatrix.
        if (m_gradientColors.size() != other->m_gradientColors.size() || m_linear != other->m_linear)
            return false;
        for (size_t i = 0; i < m_gradientColors.size(); ++i)
            if (!m_gradientColors[i]->Equals(other->m_gradientColors[i], compareMatrix) ||
                m_gradientRatios[i] != other->m_gradientRatios[i])
                return false;
        return !compareMatrix || m_placement.Equals(other->m_placement);
    case kBitmap:
        return m_bitmapId == other->m_bitmapId && (!compareMatrix || m_placement.Equals(other->m_placement));
    case kSolid:
        return sameColor;
    case kLine:
        return sameColor && IsZeroWidth() == other->IsZeroWidth() && m_width == other->m_width;
    // Any other kind with a matching kind counts as equal.
    default:
        return true;
    }
}

void flaStyle::Write(flaDump& dump) const
{
    auto rgba = [&](const flaStyle& s) {
        dump.WriteU8(s.m_r);
        dump.WriteU8(s.m_g);
        dump.WriteU8(s.m_b);
        dump.WriteU8(s.m_a);
    };
    switch (m_kind) {
    case kSolid:
        dump.WriteU8(0x00);
        rgba(*this);
        break;
    case kLine: {
        // A zero width becomes 1 twip; otherwise width times 20 times the frame width, clamped to
        // 0xFFFF, so 0.002 at frame width 550 gives 22.
        const int32_t twips =
            IsZeroWidth() ? 1 : flaClampTerm(double(m_width) * 20.0 * dump.GetWidth(), 0xFFFF, dump);
        // A negative width is counted and written as 0.
        if (twips < 0)
            dump.CountClamped();
        dump.WriteU16(uint16_t(twips < 0 ? 0 : twips));
        rgba(*this);
        break;
    }
    case kGradient:
        // m_linear 1 writes 0x10 and any other value 0x12; ReadFill maps 0x12 back to 0 and other
        // gradient types to 1.
        dump.WriteU8(m_linear == 1 ? 0x10 : 0x12);
        m_placement.Write(dump);
        dump.WriteU8(uint8_t(m_gradientColors.size()));
        for (size_t i = 0; i < m_gradientColors.size(); ++i) {
            const int ratio = m_gradientRatios[i];
            if (ratio < 0 || ratio > 255)
                dump.CountClamped();
            // Ratios outside 0..255 are counted and pinned to the nearest end.
            dump.WriteU8(uint8_t(ratio < 0 ? 0 : ratio > 255 ? 255 : ratio));
            rgba(*m_gradientColors[i]);
        }
        break;
    case kBitmap:
        // ReadFill maps a set 0x01 bit back to m_repeat 0 and a clear one to 1.
        dump.WriteU8(m_repeat == 1 ? 0x40 : 0x41);
        dump.WriteU16(uint16_t(m_bitmapId));
        m_placement.Write(dump);
        break;
    case kBackground:
        // A 16-bit header word and three colour bytes, with no alpha.
        dump.WriteU16(0x0243);
        dump.WriteU8(m_r);
        dump.WriteU8(m_g);
        dump.WriteU8(m_b);
        break;
    default:
        break;
    }
}

namespace {

void flaStyleReadColor(flaStyle& style, flaReader& reader, bool withAlpha)
{
    // ReadColor packs A << 24 | R << 16 | G << 8 | B; this splits it back into SetColor's order.
    const uint32_t c = reader.ReadColor(withAlpha);
    style.SetColor(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
}

} // namespace

flaStyle* flaStyle::ReadFill(flaReader& reader, bool withAlpha, int index)
{
    auto style = std::make_unique<flaStyle>();
    // index is the style's 1-based place in its array, as ReadStyleArrays passes it.
    style->SetIndex(index);
    const uint8_t type = reader.ReadU8();
    // The 0x10 bit is tested first, so it takes precedence; any 0x41 bit then means bitmap, and
    // anything else a solid colour.
    if (type & 0x10) {
        style->SetKind(kGradient);
        style->SetLinear((type & 0x12) == 0x12 ? 0 : 1);
        // A failed placement gives null, and unique_ptr frees the partial style.
        if (!flaPlacement::Read(style->m_placement, reader, 0, 0))
            return nullptr;
        const int count = reader.ReadU8();
        // Stops at an overrun; entries past the cap are refused by AddGradientEntry and freed with
        // their unique_ptr.
        for (int i = 0; i < count && !reader.Overrun(); ++i) {
            auto color = std::make_unique<flaStyle>();
            const int ratio = reader.ReadU8();
            flaStyleReadColor(*color, reader, withAlpha);
            if (style->AddGradientEntry(color.get(), ratio))
                color.release();
        }
    } else if (type & 0x41) {
        style->SetKind(kBitmap);
        style->SetRepeat((type & 0x01) ? 0 : 1);
        style->AssignBitmapId(reader.ReadU16());
        if (!flaPlacement::Read(style->m_placement, reader, 0, 0))
            return nullptr;
    } else {
        style->SetKind(kSolid);
        flaStyleReadColor(*style, reader, withAlpha);
    }
    // Caught here too when the colour or the count ran past the tag.
    if (reader.Overrun())
        return nullptr;
    return style.release();
}

flaStyle* flaStyle::ReadLine(flaReader& reader, bool withAlpha, int index)
{
    auto style = std::make_unique<flaStyle>();
    style->SetIndex(index);
    style->SetKind(kLine);
    const uint16_t twips = reader.ReadU16();
    const double unit = reader.GetWidth() > 0 ? reader.GetWidth() * 20.0 : 20.0;
    // 0 or 1 twip reads as zero width, which Write turns back into 1; otherwise twips over the
    // unit, so 22 twips at frame width 550 give 0.002.
    style->SetWidth(twips <= 1 ? 0.0f : float(twips / unit));
    flaStyleReadColor(*style, reader, withAlpha);
    if (reader.Overrun())
        return nullptr;
    return style.release();
}

flaStyle* flaFindStyleByIndex(const std::vector<flaStyle*>& list, int index)
{
    // A linear search by stored index, skipping nulls; no match, as for index 0, gives null.
    for (flaStyle* style : list)
        if (style && style->GetIndex() == index)
            return style;
    return nullptr;
}
