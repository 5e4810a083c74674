// Register-blocked sums of products along matrix rows, shared by the matrix
// product and the LU routines. Private to the library.
//
// The kernels update a tile of C, a few rows by a few columns, with the terms
// t = t0..t1 of a sum of products:
//
//   add:       C(i, j) = A(i, t) * B(t, j) + C(i, j)
//   subtract:  C(i, j) = C(i, j) - A(i, t) * B(t, j)
//
// Every element takes its terms one at a time in increasing t, each product
// and each sum rounded to a Real, exactly as the plain triple loop does; only
// the order in which different elements are visited changes. The tile is
// kept in local variables while the terms run, so the rows of B may be rows
// of C itself as long as they are not the rows being updated, and the columns
// of A that are read are not the columns being updated.
#ifndef ZEMIK_BLOCKED_H
#define ZEMIK_BLOCKED_H

#include <unistd.h>

#include <cstring>

#include "internal.h"
#include "zemik.h"

namespace zemik::detail {

// A work matrix of m rows and n columns in one block of Reals, with its row
// handles: two allocations instead of one a row, which keeps a product or a
// factorisation of a large order from paying for a thousand allocations and
// their fresh pages at every call. Filled with zeros when asked (a product
// sums from 0); a factorisation writes every element before it reads one. A
// block that cannot be had is reported as the allocator reports it (101 with
// the size in bytes), and the holder then tests false.
class block_matrix {
 public:
  block_matrix(int m, int n, bool zeroed) {
    const long long rows = m > 0 ? m : 0, cols = n > 0 ? n : 0;
    const double row_bytes = static_cast<double>(rows) * sizeof(vector);
    rows_ = static_cast<vector*>(claim(row_bytes));
    if (rows_ == nullptr) {
      refuse(row_bytes);
      return;
    }
    const double element_bytes =
        static_cast<double>(rows) * static_cast<double>(cols) * sizeof(Real);
    elements_ = static_cast<Real*>(claim(element_bytes));
    if (elements_ == nullptr) {
      // The row handles go back before the report: a handler that throws
      // leaves this constructor unfinished, and no destructor would run.
      release(rows_);
      rows_ = nullptr;
      refuse(element_bytes);
      return;
    }
    if (zeroed) std::memset(elements_, 0, static_cast<std::size_t>(rows * cols) * sizeof(Real));
    for (long long i = 0; i < rows; ++i) rows_[i] = vector(elements_ + i * cols);
  }
  ~block_matrix() {
    release(elements_);
    release(rows_);
  }
  block_matrix(const block_matrix&) = delete;
  block_matrix& operator=(const block_matrix&) = delete;

  explicit operator bool() const { return elements_ != nullptr; }
  operator matrix() const { return matrix(rows_); }

 private:
  // Sizes beyond 2^62 bytes (only from counts near INT_MAX squared) are
  // refused as no system could give them; below, the count is exact.
  static void* claim(double bytes) {
    return bytes < 0x1p62 ? allocate(static_cast<long long>(bytes)) : nullptr;
  }
  static void refuse(double bytes) { reporterr(101, "mat", 0, static_cast<Real>(bytes), ""); }
  vector* rows_ = nullptr;
  Real* elements_ = nullptr;
};

enum class accumulate { add, subtract };

template <accumulate Op, int Rows, int Cols>
inline void update_tile(matrix C, int i, int j, matrix A, matrix B, int t0, int t1) {
  Real* c[Rows];
  const Real* a[Rows];
  for (int r = 0; r < Rows; ++r) {
    c[r] = C[i + r].data() + (j - 1);
    a[r] = A[i + r].data();
  }
  Real acc[Rows][Cols];
  for (int r = 0; r < Rows; ++r)
    for (int q = 0; q < Cols; ++q) acc[r][q] = c[r][q];
  // The fixed loops are unrolled in full, so that the tile lives in
  // registers and the columns run in vector lanes.
  for (int t = t0; t <= t1; ++t) {
    const Real* b = B[t].data() + (j - 1);
#pragma GCC unroll 8
    for (int r = 0; r < Rows; ++r) {
      const Real ar = a[r][t - 1];
#pragma GCC unroll 32
      for (int q = 0; q < Cols; ++q) {
        if (Op == accumulate::add)
          acc[r][q] = ar * b[q] + acc[r][q];
        else
          acc[r][q] = acc[r][q] - ar * b[q];
      }
    }
  }
  for (int r = 0; r < Rows; ++r)
    for (int q = 0; q < Cols; ++q) c[r][q] = acc[r][q];
}

// Rows i..i+Rows-1 of C, columns j0..j1, terms t0..t1.
template <accumulate Op, int Rows, int Cols>
inline void update_rows(matrix C, int i, int j0, int j1, matrix A, matrix B, int t0, int t1) {
  int j = j0;
  for (; j + Cols - 1 <= j1; j += Cols) update_tile<Op, Rows, Cols>(C, i, j, A, B, t0, t1);
  if constexpr (Cols > 4)
    for (; j + 3 <= j1; j += 4) update_tile<Op, Rows, 4>(C, i, j, A, B, t0, t1);
  for (; j <= j1; ++j) update_tile<Op, Rows, 1>(C, i, j, A, B, t0, t1);
}

// The same update for a tile whose factors A(i + r, t) come from a spread
// panel: each one stands four times over at spread[((t - t0) * Rows + r) * 4],
// so that it meets four columns of B at once without being shuffled.
template <accumulate Op, int Rows, int Cols>
inline void update_spread_tile(matrix C, int i, int j, const Real* spread, matrix B, int t0,
                               int t1) {
  Real* c[Rows];
  for (int r = 0; r < Rows; ++r) c[r] = C[i + r].data() + (j - 1);
  Real acc[Rows][Cols];
  for (int r = 0; r < Rows; ++r)
    for (int q = 0; q < Cols; ++q) acc[r][q] = c[r][q];
  for (int t = t0; t <= t1; ++t) {
    const Real* b = B[t].data() + (j - 1);
    const Real* a = spread + (t - t0) * Rows * 4;
#pragma GCC unroll 8
    for (int r = 0; r < Rows; ++r) {
#pragma GCC unroll 32
      for (int q = 0; q < Cols; ++q) {
        const Real ar = a[r * 4 + q % 4];
        if (Op == accumulate::add)
          acc[r][q] = ar * b[q] + acc[r][q];
        else
          acc[r][q] = acc[r][q] - ar * b[q];
      }
    }
  }
  for (int r = 0; r < Rows; ++r)
    for (int q = 0; q < Cols; ++q) c[r][q] = acc[r][q];
}

// How many terms a block of the product takes, and how many columns of B a
// panel holds, from the data caches the system reports (on a system that
// reports none, a 32 KiB first level and a 512 KiB second level):
//   - the spread factors of a block (64 bytes a term) and the strip of B that
//     a tile reads (a 64-byte line a term) fill at most half the first level;
//   - the block of B for one panel (4 bytes a term and column) fills at most
//     a quarter of the second level, so that it stays there while every
//     group of rows passes over it.
// The sizes change only the order in which elements are visited: each one
// still takes its terms one at a time in increasing order, so every result
// is the same on every machine.
struct panel_sizes {
  int terms;
  int columns;
};

constexpr int max_block_terms = 512;

inline long cache_bytes(int level, long fallback) {
  long bytes = -1;
#if defined(_SC_LEVEL1_DCACHE_SIZE) && defined(_SC_LEVEL2_CACHE_SIZE)
  bytes = sysconf(level == 1 ? _SC_LEVEL1_DCACHE_SIZE : _SC_LEVEL2_CACHE_SIZE);
#endif
  return bytes > 0 ? bytes : fallback;
}

inline panel_sizes choose_panel(long first_level, long second_level) {
  long terms = first_level / 2 / (64 + 64);
  terms = terms < 32 ? 32 : terms > max_block_terms ? max_block_terms : terms - terms % 8;
  long columns = second_level / 4 / (4 * terms);
  columns = columns < 64 ? 64 : columns > (1 << 20) ? (1 << 20) : columns - columns % 8;
  return {static_cast<int>(terms), static_cast<int>(columns)};
}

inline panel_sizes panel() {
  static const panel_sizes sizes =
      choose_panel(cache_bytes(1, 32 << 10), cache_bytes(2, 512 << 10));
  return sizes;
}

// Rows i0..i1 and columns j0..j1 of C receive the terms t0..t1 of A times B.
// The terms are taken in blocks, and the columns in panels; for each block,
// panel and group of rows the factors of A are spread into a small panel that
// stays in the first-level cache while the columns pass, and the block of B
// stays in the second-level cache while the groups of rows pass. A partial
// sum stored between two blocks is the same Real the running sum would hold.
// The sizes are those of panel() unless given (terms at most max_block_terms).
template <accumulate Op>
void update_block(matrix C, int i0, int i1, int j0, int j1, matrix A, matrix B, int t0, int t1,
                  panel_sizes ps = panel()) {
  constexpr int rows = 4;
  constexpr int cols = 8;
  const int block = ps.terms;
  const int width = ps.columns;
  alignas(16) Real spread[max_block_terms * rows * 4];
  for (int tb = t0; tb <= t1; tb += block) {
    const int te = tb + block - 1 < t1 ? tb + block - 1 : t1;
    for (int jb = j0; jb <= j1; jb += width) {
      const int je = j1 - jb < width ? j1 : jb + width - 1;
      int i = i0;
      for (; i + rows - 1 <= i1; i += rows) {
        int j = jb;
        if (je - jb + 1 >= 4 * cols) {
          for (int r = 0; r < rows; ++r) {
            const Real* a = A[i + r].data();
            for (int t = tb; t <= te; ++t) {
              Real* s = spread + ((t - tb) * rows + r) * 4;
              for (int q = 0; q < 4; ++q) s[q] = a[t - 1];
            }
          }
          for (; j + cols - 1 <= je; j += cols)
            update_spread_tile<Op, rows, cols>(C, i, j, spread, B, tb, te);
        }
        update_rows<Op, rows, cols>(C, i, j, je, A, B, tb, te);
      }
      for (; i <= i1; ++i) update_rows<Op, 1, cols>(C, i, jb, je, A, B, tb, te);
    }
  }
}

}  // namespace zemik::detail

#endif  // ZEMIK_BLOCKED_H
