#include "Import/IM_Filter.h"

namespace {

IM_FilterKernel IM_FilterMake(const float (&k)[9], float divisor)
{
    IM_FilterKernel f;
    for (int i = 0; i < 9; ++i)
        f.kernel[i] = k[i] / divisor;
    f.passThrough = 0;
    return f;
}

} // namespace

IM_Filter::IM_Filter()
{
    m_filters[1] = m_none;
    const float smooth[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const float sharpen[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    const float soften[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    const float strong[9] = {-1, -1, -1, -1, 9, -1, -1, -1, -1};
    m_filters[2] = IM_FilterMake(smooth, 9.0f);
    m_filters[4] = IM_FilterMake(sharpen, 1.0f);
    m_filters[32] = IM_FilterMake(soften, 16.0f);
    m_filters[128] = IM_FilterMake(strong, 1.0f);
}

const IM_FilterKernel& IM_Filter::GetFilter(int32_t id) const
{
    const auto at = m_filters.find(id);
    return at == m_filters.end() ? m_none : at->second;
}
