// The fill tessellator against GLU's tessellator (non-zero winding, separate
// triangles) on the same contours: random self-crossing contours with about
// 10 to 2,000 crossings, and flattened round shapes with holes and no
// crossings, as a drawing's regions mostly are. Each comparison reports both
// times and their ratio (GLU time over ours).

#include "Tessellation/GR_FillTessellator.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

using BenchContour = std::vector<std::array<double, 3>>;
using BenchContours = std::vector<BenchContour>;

// Random points on a 1/16 grid in a 100 x 100 square: about n^2/11
// crossings for one contour of n points.
BenchContours RandomContours(int points)
{
    std::mt19937 rng{static_cast<uint32_t>(points)};
    std::uniform_int_distribution<int> coord(0, 1600);
    BenchContours out(1);
    for (int i = 0; i < points; ++i)
        out[0].push_back({coord(rng) / 16.0, coord(rng) / 16.0, 0.0});
    return out;
}

// A disc of `points` points with four round holes, as flattened curves give.
BenchContours RoundShapes(int points)
{
    BenchContours out;
    const auto circle = [&](double cx, double cy, double r, int n, bool clockwise) {
        BenchContour c;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n * (clockwise ? -1 : 1);
            c.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0.0});
        }
        out.push_back(c);
    };
    circle(0, 0, 100, points, false);
    for (int k = 0; k < 4; ++k)
        circle(50 * std::cos(k * M_PI / 2), 50 * std::sin(k * M_PI / 2), 20, points / 4, true);
    return out;
}

size_t RunOurs(GR_FillTessellator& t, const BenchContours& contours)
{
    t.Reset();
    for (const BenchContour& c : contours) {
        t.BeginContour();
        for (const auto& p : c)
            t.AddVertex(p[0], p[1]);
        t.EndContour();
    }
    t.Tessellate();
    return t.Triangles().size();
}

struct GluOutput {
    std::deque<std::array<double, 3>> made; // points made at crossings
    size_t vertices = 0;
};

void GLAPIENTRY GluBegin(GLenum, void*) {}
void GLAPIENTRY GluEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY GluVertex(void*, void* data)
{
    ++static_cast<GluOutput*>(data)->vertices;
}
void GLAPIENTRY GluEnd(void*) {}
void GLAPIENTRY GluCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* o = static_cast<GluOutput*>(data);
    o->made.push_back({coords[0], coords[1], coords[2]});
    *out = o->made.back().data();
}

size_t RunGlu(GLUtesselator* tess, BenchContours& contours)
{
    GluOutput out;
    gluTessBeginPolygon(tess, &out);
    for (BenchContour& c : contours) {
        gluTessBeginContour(tess);
        for (auto& p : c)
            gluTessVertex(tess, p.data(), p.data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    return out.vertices / 3;
}

GLUtesselator* NewGluTessellator()
{
    GLUtesselator* tess = gluNewTess();
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(GluBegin));
    // An edge-flag callback makes GLU give separate triangles, as ours does.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(GluEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(GluVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(GluEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(GluCombine));
    return tess;
}

// Times both on the same contours within one run and reports the ratio.
void Compare(benchmark::State& state, BenchContours contours)
{
    GR_FillTessellator ours;
    GLUtesselator* glu = NewGluTessellator();
    double oursSeconds = 0, gluSeconds = 0;
    size_t oursTriangles = 0, gluTriangles = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        oursTriangles = RunOurs(ours, contours);
        const auto t1 = Clock::now();
        gluTriangles = RunGlu(glu, contours);
        const auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        gluSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    gluDeleteTess(glu);
    const double n = double(state.iterations());
    state.counters["ours_ms"] = oursSeconds / n * 1e3;
    state.counters["glu_ms"] = gluSeconds / n * 1e3;
    state.counters["glu/ours"] = oursSeconds > 0 ? gluSeconds / oursSeconds : 0;
    state.counters["ours_tris"] = double(oursTriangles);
    state.counters["glu_tris"] = double(gluTriangles);
}

void BM_RandomCrossings(benchmark::State& state)
{
    Compare(state, RandomContours(int(state.range(0))));
}
// About 10, 100, 500, 1,000 and 2,000 crossings.
BENCHMARK(BM_RandomCrossings)->Arg(11)->Arg(34)->Arg(75)->Arg(106)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_RoundShapes(benchmark::State& state)
{
    Compare(state, RoundShapes(int(state.range(0))));
}
BENCHMARK(BM_RoundShapes)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
