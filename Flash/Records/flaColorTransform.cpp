/*
 * Keeps a colour transform's multiply and add terms as floats, with a flag for each half, and
 * moves it to and from the SWF record through the bit writer and reader. Setting a half raises its
 * flag. Equals compares only the halves whose flag is set, so terms left behind a cleared flag
 * never make two transforms differ. Write clamps every present term before choosing one shared
 * field width, and Read turns the reader's raw integer terms into floats.
 */
#include "Records/flaColorTransform.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "Records/flaRecordTerms.h"

void flaColorTransform::SetMultiply(float r, float g, float b, float a)
{
    m_hasMultiply = 1;
    m_multiply[0] = r;
    m_multiply[1] = g;
    m_multiply[2] = b;
    m_multiply[3] = a;
}

void flaColorTransform::SetAdd(float r, float g, float b, float a)
{
    m_hasAdd = 1;
    m_add[0] = r;
    m_add[1] = g;
    m_add[2] = b;
    m_add[3] = a;
}

bool flaColorTransform::Equals(const flaColorTransform& other) const
{
    // Flags come first: a transform with a half present never equals one without it, whatever
    // terms either stores.
    if (m_hasMultiply != other.m_hasMultiply || m_hasAdd != other.m_hasAdd)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (m_hasAdd && m_add[i] != other.m_add[i])
            return false;
        if (m_hasMultiply && m_multiply[i] != other.m_multiply[i])
            return false;
    }
    return true;
}

void flaColorTransform::Write(flaDump& dump) const
{
    // Up to four multiply terms and then four add terms, in the order the record carries them.
    int32_t terms[8];
    int count = 0;
    if (m_hasMultiply)
        for (float t : m_multiply)
            terms[count++] = flaClampTerm(t, kFlaMaxTerm15, dump);
    if (m_hasAdd)
        for (float t : m_add)
            terms[count++] = flaClampTerm(t, kFlaMaxTerm15, dump);
    // One width serves every term, so it is taken after clamping; the fifteen-bit clamp keeps it
    // within the four-bit count written next.
    const int n = flaSignedBits(terms, count);
    // The record puts the add flag before the multiply flag, although the multiply terms come
    // first.
    dump.WriteUBits(m_hasAdd ? 1 : 0, 1);
    dump.WriteUBits(m_hasMultiply ? 1 : 0, 1);
    dump.WriteUBits(uint32_t(n), 4);
    for (int i = 0; i < count; ++i)
        dump.WriteSBits(terms[i], n);
}

bool flaColorTransform::Read(flaColorTransform& transform, flaReader& reader, bool withAlpha)
{
    flaRawColorTransform raw;
    reader.ReadColorTransform(raw, withAlpha);
    if (reader.Overrun())
        return false;
    // Flags are stored as 0 or 1, whatever the raw record held.
    transform.m_hasMultiply = raw.hasMultiply ? 1 : 0;
    transform.m_hasAdd = raw.hasAdd ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        transform.m_multiply[i] = float(raw.multiply[i]);
        transform.m_add[i] = float(raw.add[i]);
    }
    return true;
}
