/*
 * Builds a fixed registry of 3 x 3 convolution kernels at construction and finds them by id.
 * IM_FilterContainer allocates its values only for 1 to 64 in each direction. Otherwise, or when
 * allocation fails, it keeps id 1 with no values, and SetValues does nothing.
 */
#include "Import/IM_Filter.h"

#include <algorithm>
#include <new>

IM_FilterContainer::IM_FilterContainer(int32_t id, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > 64 || height > 64)
        return;
    // nothrow lets a failed allocation leave the kernel empty instead of throwing.
    m_values.reset(new (std::nothrow) float[size_t(width) * size_t(height)]);
    if (!m_values)
        return;
    m_width = width;
    m_height = height;
    m_id = id;
}

void IM_FilterContainer::SetValues(const float* values)
{
    // Reads exactly width x height floats from the caller.
    if (m_values && values)
        std::copy(values, values + size_t(m_width) * size_t(m_height), m_values.get());
}

IM_Filter::IM_Filter()
{
    AddStandardKernels();
}

void IM_Filter::AddStandardKernels()
{
    // Computed in floats from one ninth, so that the eight-neighbour
    // sharpen has exactly the values its users have always seen.
    const float ninth = 1.0f / 9.0f;
    // Every kernel's weights sum to 1, so a flat area keeps its value. Here 4 x (1/9) + 4 x (-8/9)
    // + 37/9 = 9/9.
    const float edge = -(ninth * 8.0f);
    const float centre = ninth * 37.0f;
    const float box[9] = {ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth};
    const float cross[9] = {0.0f, 0.2f, 0.0f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f, 0.0f};
    const float sharpen[9] = {0.0f, -1.0f, 0.0f, -1.0f, 5.0f, -1.0f, 0.0f, -1.0f, 0.0f};
    const float strong[9] = {ninth, edge, ninth, edge, centre, edge, ninth, edge, ninth};
    const struct {
        int32_t id;
        const float* values;
    } table[] = {{4, box}, {2, cross}, {32, sharpen}, {128, strong}};
    for (const auto& row : table) {
        auto kernel = std::make_unique<IM_FilterContainer>(row.id, 3, 3);
        kernel->SetValues(row.values);
        m_kernels.push_back(std::move(kernel));
    }
}

const IM_FilterContainer* IM_Filter::Find(int32_t id) const
{
    // A linear search that returns the first match.
    for (const auto& kernel : m_kernels)
        if (kernel->GetId() == id)
            return kernel.get();
    return nullptr;
}
