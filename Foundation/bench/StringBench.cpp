/*
 * Measures UT_String with Google Benchmark: copying a 16- and a 65536-character text, comparing
 * two paths that differ only near the end and hold a non-ASCII letter, comparing with case
 * ignored, and formatting a string that has an object placeholder and three numbers.
 */
#include "String/UT_String.h"

#include <benchmark/benchmark.h>

// Copies must stay a reference-count step whatever the text's length.
static void CopyLongString(benchmark::State& state)
{
    // Built once outside the timed loop, so only the copy is measured; state.range(0) is the
    // length, 16 or 65536 'x' characters.
    const UT_String text(std::string_view(std::string(static_cast<size_t>(state.range(0)), 'x')));
    for (auto _ : state) {
        UT_String copy(text);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(CopyLongString)->Arg(16)->Arg(65536);

static void ComparePaths(benchmark::State& state)
{
    const UT_String a("/home/tester/Projects/Scene 1/Drawings/élan-0001.tvg");
    const UT_String b("/home/tester/Projects/Scene 1/Drawings/élan-0002.tvg");
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Compare(b));
}
BENCHMARK(ComparePaths);

static void CompareNoCase(benchmark::State& state)
{
    const UT_String a("Background Colour");
    const UT_String b("background colour");
    for (auto _ : state)
        benchmark::DoNotOptimize(a.CompareNoCase(b));
}
BENCHMARK(CompareNoCase);

static void FormatNumbers(benchmark::State& state)
{
    const UT_String name("Scene");
    for (auto _ : state)
        benchmark::DoNotOptimize(UT_String::Formatted("%@ %d of %d (%.1f%%)", &name, 3, 12, 25.0));
}
BENCHMARK(FormatNumbers);
