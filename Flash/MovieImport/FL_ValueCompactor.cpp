/*
 * Rewrites collected doubles in place by rank; the pointers must stay valid until Compact runs.
 */
#include "MovieImport/FL_ValueCompactor.h"

#include <algorithm>

void FL_ValueCompactor::Add(double* first, double* last)
{
    for (double* v = first; v < last; ++v)
        m_values.push_back(v);
}

void FL_ValueCompactor::Compact()
{
    // The stable sort keeps equal values in the order they were added, so ties still get distinct
    // values. For example, 5, 2, 5 become 1/256, 0 and 2/256.
    std::stable_sort(m_values.begin(), m_values.end(), [](const double* a, const double* b) { return *a < *b; });
    for (size_t k = 0; k < m_values.size(); ++k)
        *m_values[k] = double(k) * 0.00390625;
}
