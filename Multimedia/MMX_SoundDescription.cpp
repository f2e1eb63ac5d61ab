#include "MMX_SoundDescription.h"

#include <cstring>

// Field by field: the struct has no padding (the size is asserted), so the
// bytes compare equal exactly when the fields do, NaNs aside.
bool operator==(const MMX_SoundDescription& a, const MMX_SoundDescription& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool MMX_SoundDescription::IsZeroed() const
{
    static const MMX_SoundDescription zero = Zeroed();
    return *this == zero;
}
