#include <benchmark/benchmark.h>

#include <random>

#include "Convert/BM_Convert.h"

namespace {

template <class D, class S>
void Convert(benchmark::State& state)
{
    BM_PixelMap<S> source(1920, 1080);
    std::mt19937 random(1);
    for (std::size_t i = 0; i < source.GetBufferSize(); ++i)
        source.GetPixels()[i] = std::uint8_t(random());
    BM_PixelMap<D> destination(1920, 1080);
    for (auto _ : state) {
        BM_Convert(destination, source);
        benchmark::DoNotOptimize(destination.GetPixels());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

// A rendered frame into the formats handed to encoders and textures.
BENCHMARK(Convert<BM_PixelRgba32, BM_PixelArgb32>);
BENCHMARK(Convert<BM_PixelRgb24, BM_PixelBgr24>);
BENCHMARK(Convert<BM_PixelArgb16, BM_PixelArgb32>);
// The slow families: HSV both ways and sub-byte grey.
BENCHMARK(Convert<BM_PixelRgba32, BM_PixelHsva32>);
BENCHMARK(Convert<BM_PixelHsv24, BM_PixelRgb24>);
BENCHMARK(Convert<BM_PixelGray8, BM_Pixel1>);
BENCHMARK(Convert<BM_PixelArgb32, BM_PixelArgb32>);

} // namespace
