#pragma once

#include <QString>

#include <cstddef>
#include <functional>

// A cell of the exposure-sheet table by its column's identifier and its row,
// so that records follow a column when columns move.
struct CellKey {
    QString identifier;
    int row = 0;

    bool operator==(const CellKey& other) const { return row == other.row && identifier == other.identifier; }
};

struct CellKeyHash {
    // Keys of one column differ by row alone; the row spreads them enough.
    size_t operator()(const CellKey& key) const { return std::hash<int>()(key.row); }
};
