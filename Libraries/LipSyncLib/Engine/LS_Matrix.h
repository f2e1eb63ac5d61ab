#pragma once

#include <cstdint>
#include <vector>

// Vectors and matrices as the engine indexes them: from 1.

class LS_Vector {
public:
    explicit LS_Vector(int32_t size = 0);
    int32_t Size() const { return static_cast<int32_t>(m_values.size()) - 1; }
    float& operator[](int32_t i) { return m_values[static_cast<std::size_t>(i)]; }
    float operator[](int32_t i) const { return m_values[static_cast<std::size_t>(i)]; }
    float* Data() { return m_values.data() + 1; }
    const float* Data() const { return m_values.data() + 1; }

private:
    std::vector<float> m_values;
};

template <typename T>
class LS_BasicMatrix {
public:
    LS_BasicMatrix(int32_t rows = 0, int32_t cols = 0);
    int32_t Rows() const { return m_rows; }
    int32_t Cols() const { return m_cols; }
    T& operator()(int32_t r, int32_t c) { return m_values[Index(r, c)]; }
    T operator()(int32_t r, int32_t c) const { return m_values[Index(r, c)]; }

private:
    std::size_t Index(int32_t r, int32_t c) const
    {
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c - 1);
    }
    int32_t m_rows;
    int32_t m_cols;
    std::vector<T> m_values;
};

using LS_Matrix = LS_BasicMatrix<float>;
using LS_DMatrix = LS_BasicMatrix<double>;

// In place, with implicit partial pivoting (rows scaled by their largest
// element); `perm` gets the row swaps, `sign` their parity. A row of zeros is
// engine error 9.
void LUDecompose(LS_DMatrix& a, std::vector<int32_t>& perm, double& sign);
// Sum of the logs of the absolute pivots of the matrix's decomposition.
double LogDetSymMatrix(const LS_Matrix& m);
// The inverse of a symmetric matrix; returns its log determinant.
double InvertSymMatrix(const LS_Matrix& m, LS_Matrix& inverse);
