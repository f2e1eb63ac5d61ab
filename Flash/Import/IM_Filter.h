#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One convolution kernel of the registry: width x height values, row by row
// from the top. A kernel whose values could not be had carries the id 1,
// which no lookup asks for; its users skip it.
class IM_FilterContainer
{
public:
    IM_FilterContainer(int32_t id, int32_t width, int32_t height);
    virtual ~IM_FilterContainer() = default;
    IM_FilterContainer(const IM_FilterContainer&) = delete;
    IM_FilterContainer& operator=(const IM_FilterContainer&) = delete;

    // Copies width x height values.
    void SetValues(const float* values);

    const float* GetValues() const { return m_values.get(); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetId() const { return m_id; }

private:
    std::unique_ptr<float[]> m_values;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_id = 1;
};

// The bitmap vectorisation's smoothing and sharpening kernels, by number:
// 4 box blur, 2 blur over the four direct neighbours, 32 sharpen over them,
// 128 sharpen over all eight.
class IM_Filter
{
public:
    IM_Filter();
    virtual ~IM_Filter() = default;
    IM_Filter(const IM_Filter&) = delete;
    IM_Filter& operator=(const IM_Filter&) = delete;

    // The first kernel with that id; null for any other number.
    const IM_FilterContainer* Find(int32_t id) const;

private:
    void AddStandardKernels();

    std::vector<std::unique_ptr<IM_FilterContainer>> m_kernels;
};
