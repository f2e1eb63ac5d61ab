#pragma once

#include <cstdint>
#include <map>

// A 3 x 3 image filter: the kernel row by row and a fourth word, 1 for a
// filter that leaves the image as it is.
struct IM_FilterKernel
{
    float kernel[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    int32_t passThrough = 1;
};

// The import's filters by id: 1 none, 2 smooth, 4 sharpen, 32 soften
// (Gaussian), 128 strong sharpen. An unknown id is the pass-through filter.
class IM_Filter
{
public:
    IM_Filter();
    const IM_FilterKernel& GetFilter(int32_t id) const;

private:
    std::map<int32_t, IM_FilterKernel> m_filters;
    IM_FilterKernel m_none;
};
