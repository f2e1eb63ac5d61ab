/*
 * Stores vectors and matrices indexed from 1, and factors a square double matrix in place into
 * lower and upper triangles using scaled partial pivoting. The two float-matrix helpers first copy
 * their input into double precision and factor the copy. Each takes the log of the absolute
 * determinant as the sum of the logs of the absolute diagonal of the factors. The inverse is built
 * one column at a time by solving against each unit vector with the same factors.
 */
#include "Engine/LS_Matrix.h"

#include "Engine/LS_EngineSupport.h"

#include <cmath>

// Allocates one extra slot so that indexes 1..size map directly into the vector; slot 0 is never
// used, and a negative size gives one unused slot.
LS_Vector::LS_Vector(int32_t size) : m_values(static_cast<std::size_t>(size < 0 ? 0 : size) + 1, 0.0f) {}

template <typename T>
LS_BasicMatrix<T>::LS_BasicMatrix(int32_t rows, int32_t cols)
    : m_rows(rows < 0 ? 0 : rows), m_cols(cols < 0 ? 0 : cols),
      m_values(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), T(0))
{
}

template class LS_BasicMatrix<float>;
template class LS_BasicMatrix<double>;

void LUDecompose(LS_DMatrix& a, std::vector<int32_t>& perm, double& sign)
{
    const int32_t n = a.Rows();
    std::vector<double> scale(static_cast<std::size_t>(n) + 1);
    perm.assign(static_cast<std::size_t>(n) + 1, 0);
    sign = 1.0;
    // Each row's reciprocal largest magnitude is kept in scale, so a pivot is chosen by its size
    // relative to its own row rather than by its raw size.
    for (int32_t i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a(i, j)));
        if (big == 0.0)
            EngineError(9, "LUDecompose: Matrix is Singular");
        scale[i] = 1.0 / big;
    }
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i < j; ++i) {
            double sum = a(i, j);
            for (int32_t k = 1; k < i; ++k)
                sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
        }
        double big = 0.0;
        int32_t imax = j;
        for (int32_t i = j; i <= n; ++i) {
            double sum = a(i, j);
            for (int32_t k = 1; k < j; ++k)
                sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
            const double dum = scale[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        // Swapping rows also moves their scale factor; scale[j] itself is never read again,
        // because later columns only look at rows below j.
        if (j != imax) {
            for (int32_t k = 1; k <= n; ++k)
                std::swap(a(imax, k), a(j, k));
            sign = -sign;
            scale[imax] = scale[j];
        }
        perm[j] = imax;
        // A zero pivot becomes 1e-20 so the division below and the later substitutions stay
        // finite; the log determinant then counts it as log(1e-20) instead of minus infinity.
        if (a(j, j) == 0.0)
            a(j, j) = 1e-20;
        if (j != n) {
            const double dum = 1.0 / a(j, j);
            for (int32_t i = j + 1; i <= n; ++i)
                a(i, j) *= dum;
        }
    }
}

namespace {

LS_DMatrix Widen(const LS_Matrix& m)
{
    LS_DMatrix d(m.Rows(), m.Cols());
    for (int32_t i = 1; i <= m.Rows(); ++i)
        for (int32_t j = 1; j <= m.Cols(); ++j)
            d(i, j) = m(i, j);
    return d;
}

// Row swaps only flip the determinant's sign, so this sum of log absolute pivots is the log of the
// absolute determinant, and the parity from LUDecompose is not needed.
double LogPivots(const LS_DMatrix& lu)
{
    double sum = 0.0;
    for (int32_t i = 1; i <= lu.Rows(); ++i)
        sum += std::log(std::fabs(lu(i, i)));
    return sum;
}

} // namespace

double LogDetSymMatrix(const LS_Matrix& m)
{
    LS_DMatrix lu = Widen(m);
    std::vector<int32_t> perm;
    double sign = 1.0;
    LUDecompose(lu, perm, sign);
    return LogPivots(lu);
}

double InvertSymMatrix(const LS_Matrix& m, LS_Matrix& inverse)
{
    const int32_t n = m.Rows();
    LS_DMatrix lu = Widen(m);
    std::vector<int32_t> perm;
    double sign = 1.0;
    LUDecompose(lu, perm, sign);
    inverse = LS_Matrix(n, n);
    std::vector<double> col(static_cast<std::size_t>(n) + 1);
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i)
            col[i] = i == j ? 1.0 : 0.0;
        // Forward substitution with the row swaps, then back substitution.
        for (int32_t i = 1; i <= n; ++i) {
            // perm[i] is the row that was swapped with row i during factoring; applying the swaps
            // in the same order to the unit column undoes the pivoting.
            const int32_t ip = perm[i];
            double sum = col[ip];
            col[ip] = col[i];
            for (int32_t k = 1; k < i; ++k)
                sum -= lu(i, k) * col[k];
            col[i] = sum;
        }
        for (int32_t i = n; i >= 1; --i) {
            double sum = col[i];
            for (int32_t k = i + 1; k <= n; ++k)
                sum -= lu(i, k) * col[k];
            col[i] = sum / lu(i, i);
        }
        for (int32_t i = 1; i <= n; ++i)
            inverse(i, j) = static_cast<float>(col[i]);
    }
    return LogPivots(lu);
}
