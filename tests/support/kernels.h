// The sets of vector kernels of the Fourier transforms, for tests that
// compare each set with the portable code bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "internal.h"

namespace zemik_test {

using zemik::detail::dft_kernels;

inline const char* kernel_name(dft_kernels k) {
  switch (k) {
    case dft_kernels::portable: return "portable kernels";
    case dft_kernels::avx2: return "AVX2 kernels";
    case dft_kernels::avx512: return "AVX-512 kernels";
  }
  return "";
}

// The transforms use the kernels k, or the widest below them that the
// processor has, for the life of the object.
class scoped_kernels {
 public:
  explicit scoped_kernels(dft_kernels k) : before_(zemik::detail::dft_widest) {
    zemik::detail::dft_widest = k;
  }
  ~scoped_kernels() { zemik::detail::dft_widest = before_; }
  scoped_kernels(const scoped_kernels&) = delete;
  scoped_kernels& operator=(const scoped_kernels&) = delete;

 private:
  dft_kernels before_;
};

// Runs body under each set of kernels, the portable ones first.
inline void for_each_kernel(const std::function<void()>& body) {
  for (dft_kernels k : {dft_kernels::portable, dft_kernels::avx2, dft_kernels::avx512}) {
    SCOPED_TRACE(kernel_name(k));
    scoped_kernels use(k);
    body();
  }
}

// The vector kernels, to compare with a result made under the portable ones.
constexpr dft_kernels vector_kernels[] = {dft_kernels::avx2, dft_kernels::avx512};

}  // namespace zemik_test
