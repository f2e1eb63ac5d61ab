/*
 * Reduces shape strings to the sequence of visible mouth changes and compares two such sequences
 * by edit distance.
 */
#include "LipSyncShapeRuns.h"

#include <algorithm>

std::string LipSync_ShapeRuns(const std::string& shapes)
{
    std::string runs;
    for (char c : shapes)
        if (c != 'X' && (runs.empty() || runs.back() != c))
            runs += c;
    return runs;
}

std::string LipSync_ShapesOfValues(const std::vector<uint32_t>& values)
{
    static const char kShapes[] = "ABCDEFGX";
    std::string shapes;
    for (uint32_t v : values)
        shapes += v >= 1 && v <= 8 ? kShapes[v - 1] : 'X';
    return shapes;
}

std::size_t LipSync_RunDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // A single row holds the previous line of the table, and `diagonal` carries the old value
        // at j-1. For example, "AB" against "AC" gives 1.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
