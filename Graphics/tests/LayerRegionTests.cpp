// A stroke edit traces again only the components it reached: the layer must
// still end exactly as a rebuild of every region would leave it (the same
// contours in the same order, starting at the same strokes, nested in the
// same faces), and the components the edit did not reach keep their
// contours.

#include "support/VectorTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The regions as the layer lists them. Strokes are named by a number the
// caller gives them, so that two layers holding the same picture compare.
std::string RegionText(GR_Layer& layer, const std::map<const GR_VectorStroke*, int>& names)
{
    const std::vector<GR_Contour*>& contours = layer.Contours();
    std::map<const GR_Contour*, size_t> contourAt;
    for (GR_Contour* c : contours)
        contourAt.emplace(c, contourAt.size());
    std::map<const GR_Component*, size_t> componentAt;
    for (GR_Component* k : layer.Components())
        componentAt.emplace(k, componentAt.size());
    std::ostringstream out;
    for (GR_Contour* c : contours) {
        out << (c->IsOuter() ? "outer " : "face ") << c->bounds.minX << ',' << c->bounds.minY << ',' << c->bounds.maxX
            << ',' << c->bounds.maxY << " of " << componentAt.at(c->component) << " [";
        c->ForEach([&](const GR_StrokeAccess& d) { out << names.at(d.stroke) << (d.reversed ? "r " : " "); });
        out << "] nested";
        for (GR_Component* k : c->nested)
            out << ' ' << componentAt.at(k);
        out << '\n';
    }
    for (GR_Component* k : layer.Components())
        out << "component in " << (k->parent ? std::to_string(contourAt.at(k->parent)) : "-") << '\n';
    out << "roots";
    for (GR_Component* k : layer.RootComponents())
        out << ' ' << componentAt.at(k);
    out << "\nbounds " << layer.GetBounds().minX << ',' << layer.GetBounds().minY << ',' << layer.GetBounds().maxX
        << ',' << layer.GetBounds().maxY << '\n';
    return out.str();
}

// The same regions without anything the strokes' addresses decide: each
// face by its cycle started at its least stroke, with the face its component
// lies in, all sorted.
std::string CanonicalRegionText(GR_Layer& layer, const std::map<const GR_VectorStroke*, int>& names)
{
    std::map<const GR_Contour*, std::string> cycles;
    for (GR_Contour* c : layer.Contours()) {
        std::vector<std::pair<int, uint32_t>> cycle;
        c->ForEach([&](const GR_StrokeAccess& d) { cycle.emplace_back(names.at(d.stroke), d.reversed); });
        std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
        std::ostringstream out;
        out << (c->IsOuter() ? "outer" : "face");
        for (const auto& [name, reversed] : cycle)
            out << ' ' << name << (reversed ? "r" : "");
        cycles.emplace(c, out.str());
    }
    std::vector<std::string> lines;
    for (GR_Contour* c : layer.Contours()) {
        const GR_Contour* parent = c->component->parent;
        lines.push_back(cycles.at(c) + " in " + (parent ? cycles.at(parent) : std::string("-")));
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + '\n';
    return all;
}

// Strokes along the edges and cell diagonals of a lattice, kept apart so
// that they meet only at their ends, as a merged layer's strokes do.
class LatticePicture {
public:
    static constexpr int kNodes = 9;
    static constexpr double kStep = 10.0;

    struct Placed {
        int name;
        std::vector<std::pair<int, int>> nodes;
        std::vector<std::string> edges;
    };

    explicit LatticePicture(uint32_t seed) : m_random(seed) {}

    // A random stroke that fits among the placed ones, or none.
    bool Propose(Placed& out)
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            out = Placed{m_nextName, Shape(), {}};
            if (Fits(out)) {
                ++m_nextName;
                return true;
            }
        }
        return false;
    }

    void Place(const Placed& p)
    {
        for (const std::string& e : p.edges)
            m_edges.insert(e);
        for (size_t i = 0; i < p.nodes.size(); ++i) {
            const bool end = i == 0 || i + 1 == p.nodes.size();
            (end ? m_ends[p.nodes[i]] : m_inner[p.nodes[i]]) += 1;
        }
        m_placed.push_back(p);
    }

    // A large square, and the placed strokes that stand in its way (they go
    // first): what lies inside it stays.
    Placed Frame(std::vector<Placed>& inTheWay, bool& fits)
    {
        const int x = Roll(3);
        const int y = Roll(3);
        Placed frame{m_nextName++, Loop(x, y, kNodes - 1 - std::max(x, y) - Roll(2)), {}};
        for (size_t i = m_placed.size(); i-- > 0;) {
            if (Conflict(frame, m_placed[i]))
                inTheWay.push_back(Take(i));
        }
        fits = Fits(frame);
        return frame;
    }

    Placed TakeRandom() { return Take(std::uniform_int_distribution<size_t>(0, m_placed.size() - 1)(m_random)); }

    Placed Take(size_t i)
    {
        Placed p = m_placed[i];
        m_placed.erase(m_placed.begin() + std::ptrdiff_t(i));
        for (const std::string& e : p.edges)
            m_edges.erase(e);
        for (size_t j = 0; j < p.nodes.size(); ++j) {
            const bool end = j == 0 || j + 1 == p.nodes.size();
            auto& count = (end ? m_ends : m_inner)[p.nodes[j]];
            if (--count == 0)
                (end ? m_ends : m_inner).erase(p.nodes[j]);
        }
        return p;
    }

    size_t Count() const { return m_placed.size(); }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    static GR_VectorStroke* MakeStroke(const Placed& p)
    {
        GR_BezierPath2d path;
        for (size_t i = 0; i + 1 < p.nodes.size(); ++i)
            path.AddLine(Point(p.nodes[i]), Point(p.nodes[i + 1]));
        return new GR_VectorStroke(path);
    }

private:
    static GR_Point2d Point(const std::pair<int, int>& n) { return GR_Point2d(n.first * kStep, n.second * kStep); }

    // An edge, a diagonal, a bent line or a closed square.
    std::vector<std::pair<int, int>> Shape()
    {
        const int x = Roll(kNodes - 1);
        const int y = Roll(kNodes - 1);
        switch (Roll(7)) {
        case 0:
            return {{x, y}, {x + 1, y}};
        case 1:
            return {{x, y}, {x, y + 1}};
        case 2:
            return Roll(2) ? std::vector<std::pair<int, int>>{{x, y}, {x + 1, y + 1}}
                           : std::vector<std::pair<int, int>>{{x + 1, y}, {x, y + 1}};
        case 3:
            return {{x, y}, {x + 1, y}, {x + 1, y + 1}};
        default:
            return Loop(x, y, 1 + Roll(std::min(kNodes - 1 - x, kNodes - 1 - y)));
        }
    }

    static std::vector<std::pair<int, int>> Loop(int x, int y, int size)
    {
        std::vector<std::pair<int, int>> loop;
        for (int i = 0; i < size; ++i)
            loop.emplace_back(x + i, y);
        for (int i = 0; i < size; ++i)
            loop.emplace_back(x + size, y + i);
        for (int i = 0; i < size; ++i)
            loop.emplace_back(x + size - i, y + size);
        for (int i = 0; i < size; ++i)
            loop.emplace_back(x, y + size - i);
        loop.emplace_back(x, y);
        return loop;
    }

    // Whether two strokes would meet anywhere but at ends of both.
    static bool Conflict(const Placed& a, const Placed& b)
    {
        auto isEnd = [](const Placed& p, size_t i) { return i == 0 || i + 1 == p.nodes.size(); };
        for (size_t i = 0; i < a.nodes.size(); ++i) {
            for (size_t j = 0; j < b.nodes.size(); ++j) {
                if (a.nodes[i] == b.nodes[j] && !(isEnd(a, i) && isEnd(b, j)))
                    return true;
            }
        }
        // Edge names are set by Fits on both sides.
        for (size_t i = 0; i + 1 < a.nodes.size(); ++i) {
            for (size_t j = 0; j + 1 < b.nodes.size(); ++j) {
                const auto a0 = a.nodes[i], a1 = a.nodes[i + 1], b0 = b.nodes[j], b1 = b.nodes[j + 1];
                const bool same = (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
                const bool aDiag = a0.first != a1.first && a0.second != a1.second;
                const bool bDiag = b0.first != b1.first && b0.second != b1.second;
                const bool sameCell = aDiag && bDiag && std::min(a0.first, a1.first) == std::min(b0.first, b1.first) &&
                                      std::min(a0.second, a1.second) == std::min(b0.second, b1.second);
                if (same || sameCell)
                    return true;
            }
        }
        return false;
    }

    bool Fits(Placed& p)
    {
        for (size_t i = 0; i + 1 < p.nodes.size(); ++i) {
            auto a = p.nodes[i], b = p.nodes[i + 1];
            const bool diagonal = a.first != b.first && a.second != b.second;
            if (diagonal) {
                // One diagonal a cell: two would cross at its centre.
                p.edges.push_back("d" + std::to_string(std::min(a.first, b.first)) + "," +
                                  std::to_string(std::min(a.second, b.second)));
            } else {
                if (b < a)
                    std::swap(a, b);
                p.edges.push_back("e" + std::to_string(a.first) + "," + std::to_string(a.second) + "," +
                                  std::to_string(b.first) + "," + std::to_string(b.second));
            }
        }
        for (const std::string& e : p.edges) {
            if (m_edges.count(e))
                return false;
        }
        // Ends may meet ends; a stroke passes only through nodes nothing
        // else touches, and nothing ends where a stroke passes.
        for (size_t i = 0; i < p.nodes.size(); ++i) {
            const bool end = i == 0 || i + 1 == p.nodes.size();
            if (m_inner.count(p.nodes[i]))
                return false;
            if (!end && m_ends.count(p.nodes[i]))
                return false;
        }
        std::set<std::pair<int, int>> seen;
        for (size_t i = 0; i + 1 < p.nodes.size(); ++i) {
            if (!seen.insert(p.nodes[i]).second)
                return false;
        }
        return true;
    }

    std::mt19937 m_random;
    int m_nextName = 0;
    std::vector<Placed> m_placed;
    std::set<std::string> m_edges;
    std::map<std::pair<int, int>, int> m_ends;
    std::map<std::pair<int, int>, int> m_inner;
};

// One layer edited with its regions kept, a twin rebuilt from scratch after
// every edit.
struct RegionTwins {
    GR_Layer kept;
    GR_Layer twin;
    std::map<int, std::pair<GR_VectorStroke*, GR_VectorStroke*>> strokes;
    std::map<const GR_VectorStroke*, int> keptNames;
    std::map<const GR_VectorStroke*, int> twinNames;

    void Add(const LatticePicture::Placed& p)
    {
        GR_VectorStroke* a = LatticePicture::MakeStroke(p);
        GR_VectorStroke* b = LatticePicture::MakeStroke(p);
        ASSERT_EQ(kept.AddStroke(a), 1);
        ASSERT_EQ(twin.AddStroke(b), 1);
        strokes[p.name] = {a, b};
        keptNames[a] = p.name;
        twinNames[b] = p.name;
    }

    void Remove(const LatticePicture::Placed& p)
    {
        auto [a, b] = strokes.at(p.name);
        ASSERT_EQ(kept.RemoveStroke(a), 1);
        ASSERT_EQ(twin.RemoveStroke(b), 1);
        keptNames.erase(a);
        twinNames.erase(b);
        strokes.erase(p.name);
        delete a;
        delete b;
    }
};

class LayerRegionRandomTests : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LayerRegionRandomTests, EveryEditEndsAsARebuildOfAllRegionsWould)
{
    LatticePicture picture(GetParam());
    RegionTwins layers;
    for (int round = 0; round < 60; ++round) {
        const int edits = 1 + picture.Roll(4);
        for (int e = 0; e < edits; ++e) {
            LatticePicture::Placed p;
            // Kept sparse enough that large squares still fit around what
            // is there.
            if (picture.Roll(12) == 0) {
                std::vector<LatticePicture::Placed> inTheWay;
                bool fits = false;
                p = picture.Frame(inTheWay, fits);
                ASSERT_TRUE(fits);
                for (const LatticePicture::Placed& gone : inTheWay)
                    layers.Remove(gone);
                picture.Place(p);
                layers.Add(p);
            } else if (picture.Count() > 0 && picture.Roll(picture.Count() > 16 ? 2 : 4) == 0) {
                layers.Remove(picture.TakeRandom());
            } else if (picture.Propose(p)) {
                picture.Place(p);
                layers.Add(p);
            }
        }
        const std::string kept = CanonicalRegionText(layers.kept, layers.keptNames);
        layers.twin.InvalidateDerivedData();
        ASSERT_EQ(kept, CanonicalRegionText(layers.twin, layers.twinNames)) << "round " << round;
        // Every few rounds the kept layer itself is traced again from
        // scratch: the same lists in the same order, not only the same faces.
        if (round % 5 == 4) {
            const std::string held = RegionText(layers.kept, layers.keptNames);
            layers.kept.InvalidateDerivedData();
            ASSERT_EQ(held, RegionText(layers.kept, layers.keptNames)) << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lattice, LayerRegionRandomTests, ::testing::Range(1u, 41u));

TEST(LayerRegions, AnEditKeepsTheComponentsItDidNotReach)
{
    GR_Layer layer;
    AddSquare(layer, 0, 0, 10, 10);
    AddClosedSquare(layer, 100, 0, 110, 10);
    AddClosedSquare(layer, 103, 3, 107, 7);
    GR_Contour* far = layer.FindContourAt(GR_Point2d(101, 1));
    GR_Contour* island = layer.FindContourAt(GR_Point2d(105, 5));
    ASSERT_NE(far, nullptr);
    ASSERT_NE(island, nullptr);
    ASSERT_EQ(island->component->parent, far);

    // A tail on the first square: only that component is traced again.
    layer.AddStroke(MakeLine(10, 10, 20, 20));
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(101, 1)), far);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(105, 5)), island);
    EXPECT_EQ(island->component->parent, far);
    const size_t contours = layer.GetContourCount();

    // A square drawn around the first one takes it in as an island.
    GR_VectorStroke* around = AddClosedSquare(layer, -10, -10, 30, 30);
    EXPECT_EQ(layer.GetContourCount(), contours + 2);
    GR_Contour* ring = layer.FindContourAt(GR_Point2d(-5, -5));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(layer.FindComponentOfStroke(layer.FindContourAt(GR_Point2d(5, 5))->first.stroke)->parent, ring);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(101, 1)), far);

    // Taken away again: the first square is a top-level component once more.
    ASSERT_EQ(layer.RemoveStroke(around), 1);
    delete around;
    EXPECT_EQ(layer.GetContourCount(), contours);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(5, 5))->component->parent, nullptr);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(105, 5)), island);
}

TEST(LayerRegions, TakingAFaceAwayNestsItsIslandsInTheFaceAround)
{
    GR_Layer layer;
    AddClosedSquare(layer, 0, 0, 100, 100);
    GR_VectorStroke* middle = AddClosedSquare(layer, 10, 10, 90, 90);
    AddClosedSquare(layer, 40, 40, 60, 60);
    GR_Contour* outerFace = layer.FindContourAt(GR_Point2d(5, 5));
    GR_Contour* innermost = layer.FindContourAt(GR_Point2d(50, 50));
    ASSERT_NE(outerFace, nullptr);
    ASSERT_NE(innermost, nullptr);
    ASSERT_NE(innermost->component->parent, outerFace);

    ASSERT_EQ(layer.RemoveStroke(middle), 1);
    delete middle;
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(5, 5)), outerFace);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(50, 50)), innermost);
    EXPECT_EQ(innermost->component->parent, outerFace);
    EXPECT_EQ(outerFace->nested.size(), 1u);
    EXPECT_EQ(layer.GetComponentCount(), 2u);
}


// Two outlines that share a side, and an island inside both: the island's
// ray leaves both faces at that side. It lies in the inner face, whatever
// order the outlines were drawn in, and after an edit elsewhere as after a
// rebuild (which places every contour somewhere else in memory).
TEST(LayerRegions, AnIslandByASharedSideLiesInTheInnerFace)
{
    struct Square {
        double x0, y0, x1, y1;
    };
    const Square outer{152, 240, 312, 400}, inner{232, 280, 312, 360}, island{248, 288, 264, 304};
    std::vector<Square> order = {outer, inner, island};
    std::sort(order.begin(), order.end(), [](const Square& a, const Square& b) { return a.x0 < b.x0; });
    int orders = 0;
    do {
        for (const bool islandByEdit : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "order " << orders << (islandByEdit ? ", island by an edit" : ""));
            GR_Layer layer;
            for (const Square& q : order) {
                if (islandByEdit && q.x0 == island.x0)
                    continue;
                AddClosedSquare(layer, q.x0, q.y0, q.x1, q.y1);
            }
            layer.AddStroke(MakeLine(0, 0, 8, 0));
            ASSERT_NE(layer.GetContourCount(), 0u);
            if (islandByEdit)
                AddClosedSquare(layer, island.x0, island.y0, island.x1, island.y1);
            for (const bool rebuilt : {false, true}) {
                if (rebuilt)
                    layer.InvalidateDerivedData();
                const GR_Contour* face = layer.FindContourAt(GR_Point2d(300, 350));
                const GR_Contour* held = layer.FindContourAt(GR_Point2d(256, 296));
                ASSERT_NE(face, nullptr);
                ASSERT_NE(held, nullptr);
                EXPECT_EQ(face->bounds.minX, inner.x0);
                EXPECT_EQ(held->component->parent, face) << (rebuilt ? "rebuilt" : "updated");
            }
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end(),
                                   [](const Square& a, const Square& b) { return a.x0 < b.x0; }));
    EXPECT_EQ(orders, 6);
}

} // namespace
