#pragma once
// Gives the depths that every element kind recorded for one frame distinct,
// evenly spaced values: k / 256 for the k-th smallest.

#include <vector>

class FL_ValueCompactor {
public:
    FL_ValueCompactor() = default;
    // The doubles from first up to, not including, last.
    void Add(double* first, double* last);
    void Compact();

private:
    std::vector<double*> m_values;
};
