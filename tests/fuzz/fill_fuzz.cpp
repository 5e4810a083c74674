// Fuzz target: the arrays made from a text of numbers (vec, cvec, mat, cmat)
// and the string vectors made from a text (svec), on arbitrary text.
#include <cstdint>
#include <cstring>
#include <string>

#include "support.h"
#include "zemik.h"

using namespace zemik;

namespace {

// Two Reals are the same when their bits are (NaN included).
bool same(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(complex a, complex b) { return same(a.re, b.re) && same(a.im, b.im); }

// A count from a byte: mostly small and positive, now and then 0 or negative,
// which the allocators report before going on.
int count(std::uint8_t b) { return b % 40 - 2; }

void check_real(int m, int n, const char* text) {
  // The fill visits the elements in storage order and stops where the text
  // ends, so a vector is a prefix of a longer one, and a matrix holds the
  // elements of a vector of all its elements, row by row.
  vector v = vec(n, text);
  vector longer = vec(n + 3, text);
  if (n >= 0 && (!v || !longer)) std::abort();
  for (int i = 1; i <= n; ++i)
    if (!same(v[i], longer[i])) std::abort();
  if (m >= 1 && n >= 1) {
    matrix A = mat(m, n, text);
    vector all = vec(m * n, text);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j)
        if (!same(A[i][j], all[(i - 1) * n + j])) std::abort();
    freemat(A, m);
    freevec(all);
  }
  freevec(v);
  freevec(longer);
}

void check_complex(int m, int n, const char* text) {
  cvector z = cvec(n, text);
  cvector longer = cvec(n + 3, text);
  if (n >= 0 && (!z || !longer)) std::abort();
  for (int i = 1; i <= n; ++i)
    if (!same(z[i], longer[i])) std::abort();
  if (m >= 1 && n >= 1) {
    cmatrix Z = cmat(m, n, text);
    cvector all = cvec(m * n, text);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j)
        if (!same(Z[i][j], all[(i - 1) * n + j])) std::abort();
    freecmat(Z, m);
    freecvec(all);
  }
  freecvec(z);
  freecvec(longer);
}

// The text dealt out n characters to a string, blanks where it ends.
void check_strings(int m, int n, const char* text) {
  svector S = svec(m, n, text);
  if (m >= 1 && n >= 0) {
    if (!S) std::abort();
    const std::size_t length = std::strlen(text);
    for (int i = 1; i <= m; ++i) {
      for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(n) +
                               static_cast<std::size_t>(k);
        if (S[i][k] != (at < length ? text[at] : ' ')) std::abort();
      }
      if (S[i][n] != '\0') std::abort();
    }
  }
  // After a continue past a bad count the block may still be there.
  if (S) freesvec(S, m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zemik_fuzz::setup();
  return 0;
}

// Bytes 0 and 1 give the counts m and n; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int m = count(data[0]);
  const int n = count(data[1]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  // Every report (a count below 1, an allocation refused) is answered with c.
  zemik_fuzz::set_input(std::string(64, 'c'));
  check_real(m, n, text.c_str());
  check_complex(m, n, text.c_str());
  check_strings(m, n, text.c_str());
  return 0;
}
