// The radix-2 Fourier transform in one and two dimensions, magnitude and
// phase spectra, circular cross-correlation and circular convolution.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "internal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The wide conversions and roots of some compilers' headers start from an
// undefined register, which their own flow analysis then takes for an
// uninitialised read.
#if defined(__clang__)
#include <immintrin.h>
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
#define ZEMIK_DFT_AVX2 1
#define ZEMIK_AVX512 __attribute__((target("avx512f,avx512dq,avx2,fma")))
// Small steps of the wide kernels, kept in registers by inlining them.
#define ZEMIK_AVX512_STEP __attribute__((target("avx512f,avx512dq,avx2,fma"), always_inline)) inline
#endif

namespace zemik {

namespace detail {
dft_kernels dft_widest = dft_kernels::avx512;
}  // namespace detail

namespace {

using detail::to_double;
using detail::to_real;

constexpr Real pi = 3.1415927f;

// Sub-transforms of at most this many elements (32 KB) are finished stage by
// stage while they sit in the first-level cache; longer ones are split by
// their first stage into two halves that are transformed one after the other.
constexpr int cache_block = 4096;

// ---------------------------------------------------------------- butterflies
// One butterfly of decimation in frequency: a + b stays at a, (a - b) u goes
// to b. Every operation is one single-precision operation: the complex
// product (dr + i di)(ur + i ui) is dr ur - di ui and dr ui + di ur, each
// product rounded and then their difference or sum (never fused into one
// rounding, so that the vector kernels give the same bits).

inline void butterfly(complex* a, complex* b, complex u) {
  const Real ar = a->re, ai = a->im, br = b->re, bi = b->im;
  const Real dr = ar - br, di = ai - bi;
  a->re = ar + br;
  a->im = ai + bi;
  b->re = dr * u.re - di * u.im;
  b->im = dr * u.im + di * u.re;
}

// The butterflies of one stage over a block of len elements: in each group
// of 2h, x[s + i] with x[s + i + h] and twiddle t[i], i < h.
void stage_portable(complex* x, int len, int h, const complex* t) {
  for (int s = 0; s < len; s += 2 * h)
    for (int i = 0; i < h; ++i) butterfly(x + s + i, x + s + i + h, t[i]);
}

#ifdef ZEMIK_DFT_AVX2
// The products (dr + i di)(ur + i ui) of two or four pairs: dr ur and di ur
// from the duplicated real parts, di ui and dr ui from the duplicated
// imaginary parts and the swapped differences; addsub forms dr ur - di ui
// and di ur + dr ui, the operations of butterfly (a sum does not depend on
// the order of its terms).
__attribute__((target("avx2"))) inline __m128 twiddled(__m128 d, __m128 u) {
  const __m128 ds = _mm_shuffle_ps(d, d, 0xB1);  // di dr
  return _mm_addsub_ps(_mm_mul_ps(d, _mm_moveldup_ps(u)), _mm_mul_ps(ds, _mm_movehdup_ps(u)));
}

__attribute__((target("avx2"))) inline __m256 twiddled(__m256 d, __m256 u) {
  const __m256 ds = _mm256_permute_ps(d, 0xB1);
  return _mm256_addsub_ps(_mm256_mul_ps(d, _mm256_moveldup_ps(u)),
                          _mm256_mul_ps(ds, _mm256_movehdup_ps(u)));
}

// The same stage several butterflies at a time; every element goes through
// the operations of stage_portable. With h = 1 two butterflies come from
// neighbouring groups, with h = 2 from one group, and from h = 4 on four
// from one group.
__attribute__((target("avx2"))) void stage_avx2(complex* x, int len, int h, const complex* t) {
  float* z = &x[0].re;
  const float* u = &t[0].re;
  if (h == 1) {
    const __m128 w = _mm_setr_ps(t[0].re, t[0].im, t[0].re, t[0].im);
    for (int s = 0; s < len; s += 4) {
      const __m128 lo = _mm_loadu_ps(z + 2 * s);      // a0 b0
      const __m128 hi = _mm_loadu_ps(z + 2 * s + 4);  // a1 b1
      const __m128 a = _mm_movelh_ps(lo, hi), b = _mm_movehl_ps(hi, lo);
      const __m128 sum = _mm_add_ps(a, b), prod = twiddled(_mm_sub_ps(a, b), w);
      _mm_storeu_ps(z + 2 * s, _mm_movelh_ps(sum, prod));
      _mm_storeu_ps(z + 2 * s + 4, _mm_movehl_ps(prod, sum));
    }
    return;
  }
  if (h == 2) {
    const __m128 w = _mm_loadu_ps(u);
    for (int s = 0; s < len; s += 4) {
      const __m128 va = _mm_loadu_ps(z + 2 * s);
      const __m128 vb = _mm_loadu_ps(z + 2 * s + 4);
      _mm_storeu_ps(z + 2 * s, _mm_add_ps(va, vb));
      _mm_storeu_ps(z + 2 * s + 4, twiddled(_mm_sub_ps(va, vb), w));
    }
    return;
  }
  for (int s = 0; s < len; s += 2 * h) {
    float* a = z + 2 * s;
    float* b = z + 2 * (s + h);
    for (int i = 0; i < h; i += 4) {
      const __m256 va = _mm256_loadu_ps(a + 2 * i);
      const __m256 vb = _mm256_loadu_ps(b + 2 * i);
      _mm256_storeu_ps(a + 2 * i, _mm256_add_ps(va, vb));
      _mm256_storeu_ps(b + 2 * i, twiddled(_mm256_sub_ps(va, vb), _mm256_loadu_ps(u + 2 * i)));
    }
  }
}

// Two stages in one pass: the stage with half-length h and the stage with
// half-length q = h / 2 after it, over the four elements i, i + q, i + h,
// i + h + q of each group of 2h, four such quadruples at a time (q >= 4).
// The butterflies and their order are those of the two stages.
__attribute__((target("avx2"))) void stage_pair_avx2(complex* x, int len, int h,
                                                     const complex* t1, const complex* t2) {
  float* z = &x[0].re;
  const int q = h / 2;
  const float* u1 = &t1[0].re;
  const float* u2 = &t2[0].re;
  for (int s = 0; s < len; s += 2 * h) {
    float* p0 = z + 2 * s;
    float* p1 = p0 + 2 * q;
    float* p2 = p0 + 2 * h;
    float* p3 = p2 + 2 * q;
    for (int i = 0; i < q; i += 4) {
      const int o = 2 * i;
      const __m256 a0 = _mm256_loadu_ps(p0 + o), a1 = _mm256_loadu_ps(p1 + o);
      const __m256 a2 = _mm256_loadu_ps(p2 + o), a3 = _mm256_loadu_ps(p3 + o);
      const __m256 b0 = _mm256_add_ps(a0, a2);
      const __m256 b2 = twiddled(_mm256_sub_ps(a0, a2), _mm256_loadu_ps(u1 + o));
      const __m256 b1 = _mm256_add_ps(a1, a3);
      const __m256 b3 = twiddled(_mm256_sub_ps(a1, a3), _mm256_loadu_ps(u1 + 2 * q + o));
      const __m256 w = _mm256_loadu_ps(u2 + o);
      _mm256_storeu_ps(p0 + o, _mm256_add_ps(b0, b1));
      _mm256_storeu_ps(p1 + o, twiddled(_mm256_sub_ps(b0, b1), w));
      _mm256_storeu_ps(p2 + o, _mm256_add_ps(b2, b3));
      _mm256_storeu_ps(p3 + o, twiddled(_mm256_sub_ps(b2, b3), w));
    }
  }
}

// The last two stages (h = 2 with twiddles t2, then h = 1 with t1) in one
// pass, over two groups of four elements at a time (len >= 8).
__attribute__((target("avx2"))) void stage_tail_avx2(complex* x, int len, const complex* t2,
                                                     const complex* t1) {
  float* z = &x[0].re;
  const __m128 w2 = _mm_loadu_ps(&t2[0].re);
  const __m256 u2 = _mm256_insertf128_ps(_mm256_castps128_ps256(w2), w2, 1);
  const __m256 u1 = _mm256_setr_ps(t1[0].re, t1[0].im, t1[0].re, t1[0].im, t1[0].re, t1[0].im,
                                   t1[0].re, t1[0].im);
  for (int s = 0; s < len; s += 8) {
    const __m256 X = _mm256_loadu_ps(z + 2 * s), Y = _mm256_loadu_ps(z + 2 * s + 8);
    // Stage h = 2: (x0, x1 | y0, y1) with (x2, x3 | y2, y3).
    const __m256 A = _mm256_permute2f128_ps(X, Y, 0x20), B = _mm256_permute2f128_ps(X, Y, 0x31);
    const __m256 S = _mm256_add_ps(A, B), P = twiddled(_mm256_sub_ps(A, B), u2);
    // Stage h = 1: (x0, x2 | y0, y2) with (x1, x3 | y1, y3).
    const __m256d Sd = _mm256_castps_pd(S), Pd = _mm256_castps_pd(P);
    const __m256 a = _mm256_castpd_ps(_mm256_unpacklo_pd(Sd, Pd));
    const __m256 b = _mm256_castpd_ps(_mm256_unpackhi_pd(Sd, Pd));
    const __m256d S2 = _mm256_castps_pd(_mm256_add_ps(a, b));
    const __m256d P2 = _mm256_castps_pd(twiddled(_mm256_sub_ps(a, b), u1));
    const __m256 lo = _mm256_castpd_ps(_mm256_unpacklo_pd(S2, P2));  // x0 x1 | y0 y1
    const __m256 hi = _mm256_castpd_ps(_mm256_unpackhi_pd(S2, P2));  // x2 x3 | y2 y3
    _mm256_storeu_ps(z + 2 * s, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(z + 2 * s + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
  }
}

// The same products sixteen parts at a time, with the factors spread
// beforehand as ur ur and -ui ui (spread_twiddles): dr ur + di (-ui) is
// dr ur - di ui, as a product of a negated factor is the negated product.
ZEMIK_AVX512_STEP __m512 twiddled(__m512 d, __m512 ur, __m512 ui) {
  return _mm512_add_ps(_mm512_mul_ps(d, ur), _mm512_mul_ps(_mm512_permute_ps(d, 0xB1), ui));
}

// stage_pair_avx2 eight quadruples at a time (q >= 8); r1, i1 and r2, i2
// are the spread factors of the two stages. The elements are read from the
// parts at from, which may be x itself.
ZEMIK_AVX512 void stage_pair_avx512(const float* from, complex* x, int len, int h, const float* r1,
                                    const float* i1, const float* r2, const float* i2) {
  float* z = &x[0].re;
  const int q = h / 2;
  for (int s = 0; s < len; s += 2 * h) {
    float* p0 = z + 2 * s;
    float* p1 = p0 + 2 * q;
    float* p2 = p0 + 2 * h;
    float* p3 = p2 + 2 * q;
    const float* f0 = from + 2 * s;
    const float* f1 = f0 + 2 * q;
    const float* f2 = f0 + 2 * h;
    const float* f3 = f2 + 2 * q;
    for (int i = 0; i < q; i += 8) {
      const int o = 2 * i;
      const __m512 a0 = _mm512_loadu_ps(f0 + o), a1 = _mm512_loadu_ps(f1 + o);
      const __m512 a2 = _mm512_loadu_ps(f2 + o), a3 = _mm512_loadu_ps(f3 + o);
      const __m512 b0 = _mm512_add_ps(a0, a2);
      const __m512 b2 =
          twiddled(_mm512_sub_ps(a0, a2), _mm512_loadu_ps(r1 + o), _mm512_loadu_ps(i1 + o));
      const __m512 b1 = _mm512_add_ps(a1, a3);
      const __m512 b3 = twiddled(_mm512_sub_ps(a1, a3), _mm512_loadu_ps(r1 + 2 * q + o),
                                 _mm512_loadu_ps(i1 + 2 * q + o));
      const __m512 wr = _mm512_loadu_ps(r2 + o), wi = _mm512_loadu_ps(i2 + o);
      _mm512_storeu_ps(p0 + o, _mm512_add_ps(b0, b1));
      _mm512_storeu_ps(p1 + o, twiddled(_mm512_sub_ps(b0, b1), wr, wi));
      _mm512_storeu_ps(p2 + o, _mm512_add_ps(b2, b3));
      _mm512_storeu_ps(p3 + o, twiddled(_mm512_sub_ps(b2, b3), wr, wi));
    }
  }
}

// The stage h = 4 over two groups of eight elements at a time (len >= 16):
// the 256-bit halves of a and b hold the first and second halves of the
// groups.
ZEMIK_AVX512 void stage4_avx512(complex* x, int len, const float* r4, const float* i4) {
  float* z = &x[0].re;
  const __m512 ur = _mm512_broadcast_f32x8(_mm256_loadu_ps(r4));
  const __m512 ui = _mm512_broadcast_f32x8(_mm256_loadu_ps(i4));
  for (int s = 0; s < len; s += 16) {
    const __m512 X = _mm512_loadu_ps(z + 2 * s), Y = _mm512_loadu_ps(z + 2 * s + 16);
    const __m512 a = _mm512_shuffle_f32x4(X, Y, 0x44), b = _mm512_shuffle_f32x4(X, Y, 0xEE);
    const __m512 S = _mm512_add_ps(a, b), P = twiddled(_mm512_sub_ps(a, b), ur, ui);
    _mm512_storeu_ps(z + 2 * s, _mm512_shuffle_f32x4(S, P, 0x44));
    _mm512_storeu_ps(z + 2 * s + 16, _mm512_shuffle_f32x4(S, P, 0xEE));
  }
}

// The stage with half-length h >= 8, eight butterflies of a group at a
// time, reading the parts at from (which may be x itself).
ZEMIK_AVX512 void stage_avx512(const float* from, complex* x, int len, int h, const float* r,
                               const float* im) {
  float* z = &x[0].re;
  for (int s = 0; s < len; s += 2 * h) {
    float* a = z + 2 * s;
    float* b = z + 2 * (s + h);
    const float* fa = from + 2 * s;
    const float* fb = from + 2 * (s + h);
    for (int i = 0; i < h; i += 8) {
      const int o = 2 * i;
      const __m512 va = _mm512_loadu_ps(fa + o), vb = _mm512_loadu_ps(fb + o);
      _mm512_storeu_ps(a + o, _mm512_add_ps(va, vb));
      _mm512_storeu_ps(b + o, twiddled(_mm512_sub_ps(va, vb), _mm512_loadu_ps(r + o),
                                       _mm512_loadu_ps(im + o)));
    }
  }
}

// stage_tail_avx2 over four groups of four elements at a time (len >= 16):
// the 128-bit lanes of a and b hold the first and second halves of the
// groups, each lane a group of its own.
ZEMIK_AVX512 void stage_tail_avx512(complex* x, int len, const float* r2, const float* i2,
                                    const float* r1, const float* i1) {
  float* z = &x[0].re;
  const __m512 ur2 = _mm512_broadcast_f32x4(_mm_loadu_ps(r2));
  const __m512 ui2 = _mm512_broadcast_f32x4(_mm_loadu_ps(i2));
  const __m512 ur1 = _mm512_broadcast_f32x2(_mm_loadu_ps(r1)), ui1 = _mm512_broadcast_f32x2(_mm_loadu_ps(i1));
  // Lanes (0, 1) of the first half of the groups and (2, 3) of the second,
  // put back in group order.
  const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const __m512i second = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  for (int s = 0; s < len; s += 16) {
    const __m512 X = _mm512_loadu_ps(z + 2 * s), Y = _mm512_loadu_ps(z + 2 * s + 16);
    // Stage h = 2: (x0, x1) with (x2, x3) in each group.
    const __m512 A = _mm512_shuffle_f32x4(X, Y, 0x88), B = _mm512_shuffle_f32x4(X, Y, 0xDD);
    const __m512 S = _mm512_add_ps(A, B), P = twiddled(_mm512_sub_ps(A, B), ur2, ui2);
    // Stage h = 1: (x0, x2) with (x1, x3).
    const __m512d Sd = _mm512_castps_pd(S), Pd = _mm512_castps_pd(P);
    const __m512 a = _mm512_castpd_ps(_mm512_unpacklo_pd(Sd, Pd));
    const __m512 b = _mm512_castpd_ps(_mm512_unpackhi_pd(Sd, Pd));
    const __m512d S2 = _mm512_castps_pd(_mm512_add_ps(a, b));
    const __m512d P2 = _mm512_castps_pd(twiddled(_mm512_sub_ps(a, b), ur1, ui1));
    const __m512d lo = _mm512_unpacklo_pd(S2, P2);  // x0 x1 of each group
    const __m512d hi = _mm512_unpackhi_pd(S2, P2);  // x2 x3
    _mm512_storeu_ps(z + 2 * s, _mm512_castpd_ps(_mm512_permutex2var_pd(lo, first, hi)));
    _mm512_storeu_ps(z + 2 * s + 16, _mm512_castpd_ps(_mm512_permutex2var_pd(lo, second, hi)));
  }
}

bool use_avx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has && detail::dft_widest >= detail::dft_kernels::avx2;
}

// The kernels of the forward split and of the spectral lines also use fused
// multiply-adds.
bool use_avx2_fma() {
  static const bool has = __builtin_cpu_supports("fma") != 0;
  return has && use_avx2();
}

bool has_avx512() {
  static const bool has = __builtin_cpu_supports("avx512f") != 0 &&
                          __builtin_cpu_supports("avx512dq") != 0 &&
                          __builtin_cpu_supports("fma") != 0;
  return has;
}

bool use_avx512() {
  return has_avx512() && detail::dft_widest == detail::dft_kernels::avx512 && use_avx2();
}
#endif

using stage_fn = void (*)(complex*, int, int, const complex*);

// The vector kernel needs blocks of at least 4 elements.
stage_fn stage_kernel(int n) {
#ifdef ZEMIK_DFT_AVX2
  if (n >= 4 && use_avx2()) return stage_avx2;
#endif
  (void)n;
  return stage_portable;
}

// ------------------------------------------------------------------ twiddles
// The twiddle factors of the stage with groups of 2h elements, t[i] = w^i for
// i < h, where w = (cos phi, sin phi) is the one cosine and sine of the stage.
// The powers are carried in double, so that their error stays near the double
// rounding however long the stage is: w^r for r < 16 by repeated
// multiplication, and w^(16k) by repeated multiplication with w^16, each
// factor w^(16k) w^r being rounded to a Real once.
void stage_twiddles(double phi, int h, complex* t) {
  constexpr int block = 16;
  double pr[block], pim[block];
  const double c = std::cos(phi), s = std::sin(phi);
  pr[0] = 1;
  pim[0] = 0;
  for (int r = 1; r < block; ++r) {
    pr[r] = pr[r - 1] * c - pim[r - 1] * s;
    pim[r] = pr[r - 1] * s + pim[r - 1] * c;
  }
  const double br = pr[block - 1] * c - pim[block - 1] * s;
  const double bi = pr[block - 1] * s + pim[block - 1] * c;
  double ur = 1, ui = 0;
  for (int k = 0; k < h; k += block) {
    const int len = h - k < block ? h - k : block;
    for (int r = 0; r < len; ++r)
      t[k + r] = {to_real(ur * pr[r] - ui * pim[r]), to_real(ur * pim[r] + ui * pr[r])};
    const double vr = ur * br - ui * bi;
    ui = ur * bi + ui * br;
    ur = vr;
  }
}

// ------------------------------------------------------------ the transform

// Decimation in frequency of the len elements at x (len a power of two, at
// least 2); the twiddles of the stage with half-length h are at tw + n - 2h,
// and the widest kernels take them spread (spread_twiddles) where spread is
// not null. With leave_last (spread not null, len >= 64) the stages end at
// h = 8 and the last three are left to finish_avx512. The elements are read
// from the parts at from, which is x itself or a copy of them elsewhere;
// they are moved to x by the first pass (or a copy, where the first pass
// works in place).
// The stages run in their order; the vector kernels take two of them in one
// pass where they can, which changes the order of the butterflies only
// between independent groups.
void dif(complex* x, int len, const complex* tw, const float* spread, int n, stage_fn stage,
         bool wide, bool leave_last, const float* from) {
  auto t = [&](int h) { return tw + (n - 2 * h); };
#ifdef ZEMIK_DFT_AVX2
  // The spread factors of the stage with half-length h.
  auto ur = [&](int h) { return spread + 2 * (n - 2 * h); };
  auto ui = [&](int h) { return spread + 2 * n + 2 * (n - 2 * h); };
  if (wide && len >= 8 && leave_last) {
    // The stages down to h = 8, the first of them reading the elements from
    // where they are; the last three are the finishing pass's.
    int h = len / 2;
    if (len > cache_block) {
      stage_pair_avx512(from, x, len, h, ur(h), ui(h), ur(h / 2), ui(h / 2));
      const int q = len / 4;
      for (int k = 0; k < 4; ++k)
        dif(x + k * q, q, tw, spread, n, stage, wide, leave_last, &x[k * q].re);
      return;
    }
    for (; h >= 16; h /= 4) {
      stage_pair_avx512(from, x, len, h, ur(h), ui(h), ur(h / 2), ui(h / 2));
      from = &x[0].re;
    }
    if (h == 8) stage_avx512(from, x, len, 8, ur(8), ui(8));
    return;
  }
#endif
  if (from != &x[0].re) std::memcpy(&x[0].re, from, sizeof(complex) * static_cast<size_t>(len));
#ifdef ZEMIK_DFT_AVX2
  if (wide && len >= 8) {
    if (len > cache_block) {
      const int h = len / 2, q = len / 4;
      if (spread) {
        stage_pair_avx512(&x[0].re, x, len, h, ur(h), ui(h), ur(q), ui(q));
      } else {
        stage_pair_avx2(x, len, h, t(h), t(q));
      }
      for (int k = 0; k < 4; ++k)
        dif(x + k * q, q, tw, spread, n, stage, wide, leave_last, &x[k * q].re);
      return;
    }
    const bool w512 = spread != nullptr && len >= 16;
    int h = len / 2;
    for (; h >= 8; h /= 4) {
      if (w512 && h >= 16) {
        stage_pair_avx512(&x[0].re, x, len, h, ur(h), ui(h), ur(h / 2), ui(h / 2));
      } else {
        stage_pair_avx2(x, len, h, t(h), t(h / 2));
      }
    }
    if (h == 4) {
      if (w512) {
        stage4_avx512(x, len, ur(4), ui(4));
      } else {
        stage_avx2(x, len, 4, t(4));
      }
      h = 2;
    }
    if (w512) {
      stage_tail_avx512(x, len, ur(2), ui(2), ur(1), ui(1));
    } else {
      stage_tail_avx2(x, len, t(2), t(1));
    }
    return;
  }
#endif
  (void)wide;
  (void)leave_last;
  if (len <= cache_block) {
    for (int h = len / 2; h >= 1; h /= 2) stage(x, len, h, t(h));
    return;
  }
  const int h = len / 2;
  stage(x, len, h, t(h));
  dif(x, h, tw, spread, n, stage, wide, leave_last, &x[0].re);
  dif(x + h, h, tw, spread, n, stage, wide, leave_last, &x[h].re);
}

// The bytes with their bits in reverse order.
struct byte_reversals {
  unsigned char r[256];
  constexpr byte_reversals() : r() {
    for (int v = 0; v < 256; ++v) {
      int w = 0;
      for (int b = 0; b < 8; ++b) w |= ((v >> b) & 1) << (7 - b);
      r[v] = static_cast<unsigned char>(w);
    }
  }
};
constexpr byte_reversals reversed_byte;

// i with its 32 bits in reverse order.
inline unsigned reverse32(unsigned i) {
  return static_cast<unsigned>(reversed_byte.r[i & 255u]) << 24 |
         static_cast<unsigned>(reversed_byte.r[(i >> 8) & 255u]) << 16 |
         static_cast<unsigned>(reversed_byte.r[(i >> 16) & 255u]) << 8 |
         static_cast<unsigned>(reversed_byte.r[i >> 24]);
}

inline void exchange(complex* x, int i, int j) {
  const complex t = x[i];
  x[i] = x[j];
  x[j] = t;
}

// Exchanges element i with the element at i with its log2(n) bits reversed,
// once per pair. Taken in index order, the partners lie n/2, n/4, ...
// elements apart and evict one another from the cache; so for long vectors
// the index is split into its top k bits a, middle bits b and low k bits c,
// and the 2^k by 2^k tile of a fixed b is exchanged with that of reversed b:
// (a, b, c) goes to (rev c, rev b, rev a), both tiles staying in the cache.
void bit_reverse(complex* x, int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  auto rev = [](unsigned v, int width) {
    return width == 0 ? 0 : static_cast<int>(reverse32(v) >> (32 - width));
  };
  constexpr int k = 3, side = 1 << k;
  if (bits < 2 * k) {
    for (int i = 0; i < n; ++i) {
      const int j = rev(static_cast<unsigned>(i), bits);
      if (j > i) exchange(x, i, j);
    }
    return;
  }
  const int middle = bits - 2 * k, top = bits - k;
  int rk[side];
  for (int v = 0; v < side; ++v) rk[v] = rev(static_cast<unsigned>(v), k);
  for (int b = 0; b < (1 << middle); ++b) {
    const int rb = rev(static_cast<unsigned>(b), middle);
    if (rb < b) continue;  // the pair of tiles was exchanged at rb
    for (int a = 0; a < side; ++a)
      for (int c = 0; c < side; ++c) {
        const int i = a << top | b << k | c;
        const int j = rk[c] << top | rb << k | rk[a];
        if (rb != b || j > i) exchange(x, i, j);
      }
  }
}

#ifdef ZEMIK_DFT_AVX2
// The same permutation with tiles of 4 by 4 elements (n >= 16), the index
// split into its top two bits a, middle bits b and low two bits c: the four
// rows of four elements of a tile are loaded, transposed in registers and
// stored as the rows of the partner tile. Loading the rows in the order
// a = 0, 2, 1, 3 leaves each column in the reversed order of a, and column c
// goes to row rev c.
// The four rows at base, base + stride, ... loaded in the order 0, 2, 1, 3
// and transposed: c[k] is the row that goes to row k of the partner tile.
__attribute__((target("avx2"))) inline void load_tile(const double* base, ptrdiff_t stride,
                                                      __m256d* c) {
  const __m256d r0 = _mm256_loadu_pd(base), r1 = _mm256_loadu_pd(base + 2 * stride);
  const __m256d r2 = _mm256_loadu_pd(base + stride), r3 = _mm256_loadu_pd(base + 3 * stride);
  const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
  const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
  // Columns 0, 1, 2, 3 go to rows 0, 2, 1, 3.
  c[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  c[2] = _mm256_permute2f128_pd(t1, t3, 0x20);
  c[1] = _mm256_permute2f128_pd(t0, t2, 0x31);
  c[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

__attribute__((target("avx2"))) inline void store_tile(double* base, ptrdiff_t stride,
                                                       const __m256d* c) {
  for (int k = 0; k < 4; ++k) _mm256_storeu_pd(base + k * stride, c[k]);
}

__attribute__((target("avx2"))) void bit_reverse_avx2(complex* x, int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  const int middle = bits - 4;
  double* z = reinterpret_cast<double*>(x);  // one complex is 64 bits
  const ptrdiff_t stride = static_cast<ptrdiff_t>(1) << (bits - 2);
  for (int b = 0; b < (1 << middle); ++b) {
    const int rb =
        middle == 0 ? 0 : static_cast<int>(reverse32(static_cast<unsigned>(b)) >> (32 - middle));
    if (rb < b) continue;  // the pair of tiles was exchanged at rb
    __m256d from_b[4], from_rb[4];
    load_tile(z + 4 * b, stride, from_b);
    if (rb != b) {
      load_tile(z + 4 * rb, stride, from_rb);
      store_tile(z + 4 * b, stride, from_rb);
    }
    store_tile(z + 4 * rb, stride, from_b);
  }
}
#endif

#ifdef ZEMIK_DFT_AVX2
// The same permutation with tiles of 8 by 8 elements (n >= 64), one row of a
// tile to a register: the rows are loaded in the order rev a, so that after
// the transposition column c of the registers is row rev c of the partner
// tile. The transposition interleaves rows 1, 2 and 4 apart in turn.
struct tile8 {
  __m512d r0, r1, r2, r3, r4, r5, r6, r7;
};

ZEMIK_AVX512_STEP void interleave(__m512d* a, __m512d* b, __m512i lo, __m512i hi) {
  const __m512d u = *a, v = *b;
  *a = _mm512_permutex2var_pd(u, lo, v);
  *b = _mm512_permutex2var_pd(u, hi, v);
}

// The tile at base with rows stride apart, as the rows of its partner.
ZEMIK_AVX512_STEP tile8 load_tile8(const double* base, ptrdiff_t stride) {
  tile8 t = {_mm512_loadu_pd(base), _mm512_loadu_pd(base + 4 * stride),
             _mm512_loadu_pd(base + 2 * stride), _mm512_loadu_pd(base + 6 * stride),
             _mm512_loadu_pd(base + stride), _mm512_loadu_pd(base + 5 * stride),
             _mm512_loadu_pd(base + 3 * stride), _mm512_loadu_pd(base + 7 * stride)};
  const __m512i lo1 = _mm512_setr_epi64(0, 8, 2, 10, 4, 12, 6, 14);
  const __m512i hi1 = _mm512_setr_epi64(1, 9, 3, 11, 5, 13, 7, 15);
  const __m512i lo2 = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const __m512i hi2 = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  const __m512i lo4 = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i hi4 = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  interleave(&t.r0, &t.r1, lo1, hi1);
  interleave(&t.r2, &t.r3, lo1, hi1);
  interleave(&t.r4, &t.r5, lo1, hi1);
  interleave(&t.r6, &t.r7, lo1, hi1);
  interleave(&t.r0, &t.r2, lo2, hi2);
  interleave(&t.r1, &t.r3, lo2, hi2);
  interleave(&t.r4, &t.r6, lo2, hi2);
  interleave(&t.r5, &t.r7, lo2, hi2);
  interleave(&t.r0, &t.r4, lo4, hi4);
  interleave(&t.r1, &t.r5, lo4, hi4);
  interleave(&t.r2, &t.r6, lo4, hi4);
  interleave(&t.r3, &t.r7, lo4, hi4);
  return t;  // column c in r<c>
}

// Column c of the loaded tile goes to row rev c.
ZEMIK_AVX512_STEP void store_tile8(double* base, ptrdiff_t stride, const tile8& t) {
  _mm512_storeu_pd(base, t.r0);
  _mm512_storeu_pd(base + 4 * stride, t.r1);
  _mm512_storeu_pd(base + 2 * stride, t.r2);
  _mm512_storeu_pd(base + 6 * stride, t.r3);
  _mm512_storeu_pd(base + stride, t.r4);
  _mm512_storeu_pd(base + 5 * stride, t.r5);
  _mm512_storeu_pd(base + 3 * stride, t.r6);
  _mm512_storeu_pd(base + 7 * stride, t.r7);
}

// The spread factors of the last three stages as registers: r4[c], i4[c]
// for element c of the stage h = 4, and so on.
struct last_factors {
  __m512 r4[4], i4[4], r2[2], i2[2], r1, i1;
};

ZEMIK_AVX512_STEP __m512 broadcast_pair(const float* p) {
  return _mm512_broadcast_f32x2(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p))));
}

// One butterfly on the registers a and b, each holding element i of eight
// groups.
ZEMIK_AVX512_STEP void butterfly8(__m512d* a, __m512d* b, __m512 ur, __m512 ui) {
  const __m512 u = _mm512_castpd_ps(*a), v = _mm512_castpd_ps(*b);
  *a = _mm512_castps_pd(_mm512_add_ps(u, v));
  *b = _mm512_castps_pd(twiddled(_mm512_sub_ps(u, v), ur, ui));
}

// The stages h = 4, 2 and 1 on a loaded tile, whose register c holds
// element c of the eight groups of eight that are the tile's rows.
ZEMIK_AVX512_STEP void last_stages(tile8* t, const last_factors& f) {
  butterfly8(&t->r0, &t->r4, f.r4[0], f.i4[0]);
  butterfly8(&t->r1, &t->r5, f.r4[1], f.i4[1]);
  butterfly8(&t->r2, &t->r6, f.r4[2], f.i4[2]);
  butterfly8(&t->r3, &t->r7, f.r4[3], f.i4[3]);
  butterfly8(&t->r0, &t->r2, f.r2[0], f.i2[0]);
  butterfly8(&t->r1, &t->r3, f.r2[1], f.i2[1]);
  butterfly8(&t->r4, &t->r6, f.r2[0], f.i2[0]);
  butterfly8(&t->r5, &t->r7, f.r2[1], f.i2[1]);
  butterfly8(&t->r0, &t->r1, f.r1, f.i1);
  butterfly8(&t->r2, &t->r3, f.r1, f.i1);
  butterfly8(&t->r4, &t->r5, f.r1, f.i1);
  butterfly8(&t->r6, &t->r7, f.r1, f.i1);
}

// The last three stages and the bit reversal in one pass (64 <= n <= 2^16):
// a tile's rows are groups of eight, so once it is transposed the stages
// are butterflies between whole registers. spread holds the factors
// spread_twiddles made for length n.
ZEMIK_AVX512 void finish_avx512(complex* x, int n, const float* spread) {
  last_factors f;
  const float* wr = spread + 2 * (n - 8);
  const float* wi = spread + 2 * n + 2 * (n - 8);
  for (int c = 0; c < 4; ++c) {
    f.r4[c] = broadcast_pair(wr + 2 * c);
    f.i4[c] = broadcast_pair(wi + 2 * c);
  }
  for (int c = 0; c < 2; ++c) {
    f.r2[c] = broadcast_pair(wr + 8 + 2 * c);
    f.i2[c] = broadcast_pair(wi + 8 + 2 * c);
  }
  f.r1 = broadcast_pair(wr + 12);
  f.i1 = broadcast_pair(wi + 12);
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  const int middle = bits - 6;
  double* z = reinterpret_cast<double*>(x);  // one complex is 64 bits
  const ptrdiff_t stride = static_cast<ptrdiff_t>(1) << (bits - 3);
  for (int b = 0; b < (1 << middle); ++b) {
    const int rb =
        middle == 0 ? 0 : static_cast<int>(reverse32(static_cast<unsigned>(b)) >> (32 - middle));
    if (rb < b) continue;  // the pair of tiles was exchanged at rb
    tile8 from_b = load_tile8(z + 8 * b, stride);
    last_stages(&from_b, f);
    if (rb != b) {
      tile8 from_rb = load_tile8(z + 8 * rb, stride);
      last_stages(&from_rb, f);
      store_tile8(z + 8 * b, stride, from_rb);
    }
    store_tile8(z + 8 * rb, stride, from_b);
  }
}
#endif

// ------------------------------------------------------------- table cache
// The twiddle tables are kept between calls, so that a transform repeated at
// one length builds its table once. A table is shared and never changed
// after it is made; a call holds its own reference, so a table that leaves
// the cache while a transform still reads it stays alive until that
// transform is done. The cache keeps the tables of the few lengths used most
// recently and releases the rest; what it holds at exit is released with it.
// Tables are made outside the lock: a failed allocation is reported (and may
// end the program) without the lock held.

// What a table holds: the stage twiddles of a complex transform in one
// direction (kind 1 or -1, the direction), or the split twiddles of a real
// transform (kind 0).
struct table_key {
  int n;
  int kind;
};

class table_cache {
 public:
  using table = std::shared_ptr<const void>;

  table find(table_key key) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (slot& s : slots_)
      if (s.data && s.key.n == key.n && s.key.kind == key.kind) {
        s.used = ++clock_;
        return s.data;
      }
    return nullptr;
  }

  // Keeps t unless another thread stored the same table first, whose copy is
  // then returned instead; the least recently used table makes room.
  table keep(table_key key, table t) {
    const std::lock_guard<std::mutex> guard(lock_);
    slot* oldest = &slots_[0];
    for (slot& s : slots_) {
      if (s.data && s.key.n == key.n && s.key.kind == key.kind) {
        s.used = ++clock_;
        return s.data;
      }
      if (!s.data || (oldest->data && s.used < oldest->used)) oldest = &s;
    }
    *oldest = {key, std::move(t), ++clock_};
    return oldest->data;
  }

 private:
  struct slot {
    table_key key;
    table data;
    unsigned long long used;
  };
  static constexpr int capacity = 16;
  std::mutex lock_;
  slot slots_[capacity] = {};
  unsigned long long clock_ = 0;
};

table_cache& tables() {
  static table_cache cache;
  return cache;
}

void release_table(const void* t) { detail::release(const_cast<void*>(t)); }

template <class T>
std::shared_ptr<const T> typed(std::shared_ptr<const void> t) {
  return std::shared_ptr<const T>(t, static_cast<const T*>(t.get()));
}

// The split twiddles of the real transform of length n: w^k = (cos k theta,
// sin k theta) for k = 0..n/4, theta = -2 pi / n as the transform forms it,
// kept in double, each from its own cosine and sine.
std::shared_ptr<const double> split_table(int n) {
  const table_key key{n, 0};
  if (auto t = tables().find(key)) return typed<double>(t);
  const int count = n / 4 + 1;
  const long long bytes = 2LL * count * static_cast<long long>(sizeof(double));
  auto* w = static_cast<double*>(detail::allocate(bytes));
  if (w == nullptr) {
    // Reported as the allocator of any complex work vector reports it.
    reporterr(101, "cvec", 0, static_cast<Real>(bytes), "");
    return nullptr;
  }
  const double theta = to_double(static_cast<Real>(-2) * pi / static_cast<Real>(n));
  for (int k = 0; k < count; ++k) {
    w[2 * k] = std::cos(k * theta);
    w[2 * k + 1] = std::sin(k * theta);
  }
  return typed<double>(tables().keep(key, table_cache::table(w, release_table)));
}

// The halved split twiddles of the forward real transform in single
// precision: cos(k theta) / 2 for k = 0..n/4, then sin(k theta) / 2, from
// the doubles of split_table, each rounded to a Real once (halving is exact).
std::shared_ptr<const Real> half_split_table(int n) {
  const table_key key{n, 2};
  if (auto t = tables().find(key)) return typed<Real>(t);
  const auto w = split_table(n);
  if (!w) return nullptr;
  const int count = n / 4 + 1;
  const long long bytes = 2LL * count * static_cast<long long>(sizeof(Real));
  auto* c = static_cast<Real*>(detail::allocate(bytes));
  if (c == nullptr) {
    reporterr(101, "cvec", 0, static_cast<Real>(bytes), "");
    return nullptr;
  }
  for (int k = 0; k < count; ++k) {
    c[k] = to_real(w.get()[2 * k] / 2);
    c[count + k] = to_real(w.get()[2 * k + 1] / 2);
  }
  return typed<Real>(tables().keep(key, table_cache::table(c, release_table)));
}

// Whether the tables of length n carry the spread twiddles: where the
// processor has the widest kernels, up to 2^20, where a table grows from
// 8 to 24 MB; longer transforms are bound by memory more than by their
// arithmetic and take the narrower kernels.
bool has_spread(int n) {
#ifdef ZEMIK_DFT_AVX2
  return has_avx512() && n <= (1 << 20);
#else
  (void)n;
  return false;
#endif
}

// The n twiddles t of a table spread for the widest kernels into the 4n
// Reals at w: the parts of factor j as ur ur at w[2j] and -ui ui at
// w[2n + 2j].
void spread_twiddles(const complex* t, int n, float* w) {
  float* wr = w;
  float* wi = w + 2 * n;
  for (int j = 0; j < n; ++j) {
    wr[2 * j] = wr[2 * j + 1] = t[j].re;
    wi[2 * j] = -t[j].im;
    wi[2 * j + 1] = t[j].im;
  }
}

// The stage twiddles of dft_twiddles for n and dir, made once and shared by
// later calls, followed by the spread twiddles where has_spread(n); null,
// after the allocator's report, when they could not be had.
std::shared_ptr<const complex> stage_table(int n, int dir) {
  const table_key key{n, dir};
  if (auto t = tables().find(key)) return typed<complex>(t);
  const cvector tw = cvec(has_spread(n) ? 3 * n : n, "");
  if (!tw) return nullptr;
  detail::dft_twiddles(n, dir, tw);
  if (has_spread(n)) spread_twiddles(tw.data(), n, &tw.data()[n].re);
  return typed<complex>(
      tables().keep(key, table_cache::table(tw.data(), release_table)));
}

// The line k of the forward split and its partner h - k (X addressed from
// 0), in single precision with the halved twiddles c + i s: with
// P + i M = 2E(k) and S + i D = 2O(k), (c + i s)(S + i D) = w^k O(k) = tr +
// i ti, each part a product and a fused multiply-add, and X(k) = E + w^k O,
// X(h - k) = conj(E - w^k O), each part one fused multiply-add (P/2 exact in
// it).
inline void split_line(complex* X, int h, int k, Real c, Real s) {
  const complex a = X[k], b = X[h - k];
  const Real P = a.re + b.re, M = a.im - b.im, S = a.im + b.im, D = b.re - a.re;
  const Real tr = std::fma(c, S, -(s * D)), ti = std::fma(c, D, s * S);
  X[k] = {std::fma(P, Real(0.5), tr), std::fma(M, Real(0.5), ti)};
  if (k != h - k) X[h - k] = {std::fma(P, Real(0.5), -tr), std::fma(-M, Real(0.5), ti)};
}

#ifdef ZEMIK_DFT_AVX2
// Eight lines X[k..k+7] as their real and imaginary parts in line order.
__attribute__((target("avx2"))) inline void load_lines(const complex* X, __m256* re, __m256* im) {
  const __m256 v0 = _mm256_loadu_ps(&X[0].re), v1 = _mm256_loadu_ps(&X[4].re);
  // The shuffles leave the lines in the order 0 1 4 5 2 3 6 7; the
  // permutation of pairs puts them back.
  *re = _mm256_castpd_ps(
      _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(v0, v1, 0x88)), 0xD8));
  *im = _mm256_castpd_ps(
      _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(v0, v1, 0xDD)), 0xD8));
}

// The inverse of load_lines.
__attribute__((target("avx2"))) inline void store_lines(complex* X, __m256 re, __m256 im) {
  // The lines 0 1 4 5 and 2 3 6 7, each part after part.
  const __m256 lo = _mm256_unpacklo_ps(re, im), hi = _mm256_unpackhi_ps(re, im);
  _mm256_storeu_ps(&X[0].re, _mm256_permute2f128_ps(lo, hi, 0x20));
  _mm256_storeu_ps(&X[4].re, _mm256_permute2f128_ps(lo, hi, 0x31));
}

// The eight values in reverse order.
__attribute__((target("avx2"))) inline __m256 reversed(__m256 v) {
  return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// split_line for the lines k..k+7 with their partners h-k..h-k-7 at once,
// while these sixteen are distinct, and then for the lines left, from line
// k on; c and s are the halved twiddles. Returns the first k past them. X
// is addressed from 0.
__attribute__((target("avx2,fma"))) int split_forward_avx2(complex* X, int h, const Real* c,
                                                            const Real* s, int k) {
  const __m256 half = _mm256_set1_ps(0.5f);
  for (; 2 * k + 14 < h; k += 8) {
    __m256 ar, ai, br, bi;
    load_lines(X + k, &ar, &ai);
    load_lines(X + h - k - 7, &br, &bi);
    br = reversed(br);
    bi = reversed(bi);
    const __m256 P = _mm256_add_ps(ar, br), M = _mm256_sub_ps(ai, bi);
    const __m256 S = _mm256_add_ps(ai, bi), D = _mm256_sub_ps(br, ar);
    const __m256 wr = _mm256_loadu_ps(c + k), wi = _mm256_loadu_ps(s + k);
    const __m256 tr = _mm256_fmsub_ps(wr, S, _mm256_mul_ps(wi, D));
    const __m256 ti = _mm256_fmadd_ps(wr, D, _mm256_mul_ps(wi, S));
    store_lines(X + k, _mm256_fmadd_ps(P, half, tr), _mm256_fmadd_ps(M, half, ti));
    store_lines(X + h - k - 7, reversed(_mm256_fmsub_ps(P, half, tr)),
                reversed(_mm256_fnmadd_ps(M, half, ti)));
  }
  // The lines left, here where the fused multiply-adds are instructions.
  for (; 2 * k <= h; ++k) split_line(X, h, k, c[k], s[k]);
  return k;
}

// The split step of the inverse real transform for the lines k and k + 1
// with their partners h - k and h - k - 1 at once, while these four are
// distinct; the operations of the scalar step in inverse_to_real on the
// same doubles (halving is exact either way; a - b is -(b - a)). Returns the
// first k left to the scalar step. X is addressed from 0.

__attribute__((target("avx2"))) inline __m256d partner_pair(const complex* p) {
  // The lines p[0], p[1] in double, in the order p[1], p[0].
  return _mm256_permute4x64_pd(_mm256_cvtps_pd(_mm_loadu_ps(&p[0].re)), 0x4E);
}

__attribute__((target("avx2"))) int split_inverse_avx2(complex* X, int h, const double* u) {
  const __m256d half = _mm256_set1_pd(0.5), odd_sign = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
  const __m256d even_sign = _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0);
  int k = 1;
  for (; 2 * (k + 1) < h; k += 2) {
    const __m256d a = _mm256_cvtps_pd(_mm_loadu_ps(&X[k].re));
    const __m256d b = partner_pair(X + h - k - 1);
    const __m256d p = _mm256_add_pd(a, b), m = _mm256_sub_pd(a, b);
    const __m256d e = _mm256_mul_pd(_mm256_blend_pd(p, m, 0xA), half);  // er ei
    const __m256d d = _mm256_mul_pd(_mm256_blend_pd(m, p, 0xA), half);  // dr di
    const __m256d w = _mm256_loadu_pd(u + 2 * k);
    // ore oim = wr dr + wi di, wr di - wi dr
    const __m256d o = _mm256_addsub_pd(
        _mm256_mul_pd(d, _mm256_movedup_pd(w)),
        _mm256_xor_pd(_mm256_mul_pd(_mm256_permute_pd(d, 0x5), _mm256_permute_pd(w, 0xF)),
                      _mm256_set1_pd(-0.0)));
    const __m256d io = _mm256_xor_pd(_mm256_permute_pd(o, 0x5), even_sign);  // -oim ore
    _mm_storeu_ps(&X[k].re, _mm256_cvtpd_ps(_mm256_add_pd(e, io)));
    const __m256d c = _mm256_xor_pd(_mm256_sub_pd(e, io), odd_sign);  // er + oim, ore - ei
    _mm_storeu_ps(&X[h - k - 1].re, _mm256_cvtpd_ps(_mm256_permute4x64_pd(c, 0x4E)));
  }
  return k;
}
#endif

// The first line left to the scalar split step of the inverse: 1, or past
// the lines that the vector kernel took.
int split_inverse_vector(complex* X, int h, const double* u) {
#ifdef ZEMIK_DFT_AVX2
  if (use_avx2()) return split_inverse_avx2(X, h, u);
#endif
  (void)X;
  (void)h;
  (void)u;
  return 1;
}

// ---------------------------------------------------- magnitude and phase
// The modulus of a line in double from its Real parts, rounded to a Real
// once; the argument in single precision with fused multiply-adds, each of
// which rounds once. The vector kernel takes eight lines at a time with the
// same operations in the same order, so both give the same bits.

// arctan t = t + t s q(s), s = t^2, for 0 <= t <= 1: q interpolates
// (arctan t / t - 1) / s at the Chebyshev points of s in [0, 1]; with the
// coefficients rounded to Reals the relative error of the sum is below
// 2.5e-8, 0.41 of 2^-24 (1.7e-9 before their rounding).
constexpr int atan_terms = 10;
constexpr Real atan_q[atan_terms] = {
    -0.33333333081070904f, 0.1999994932105057f,    -0.14284003793473787f, 0.11088261620163752f,
    -0.089318267443492416f, 0.070319141731590429f, -0.04896051292576406f, 0.026305000160119791f,
    -0.009144629308224456f, 0.0014886918479475098f};

// pi/2 and pi as the Real nearest them and the remainder. c - r is formed as
// hi - (r - lo): r - lo loses at most half an ulp of r, and the result,
// larger than r, is rounded once; near the real axis, where r is tiny, this
// is the correctly rounded pi - r, as it must be for the sign of a phase
// near -pi.
constexpr Real half_pi_hi = 1.5707964f, half_pi_lo = -4.37113900e-8f;
constexpr Real pi_hi = 3.1415927f, pi_lo = -8.74227800e-8f;

// atan2(im, re) in (-pi, pi] from ax = |re| and ay = |im|: the arc tangent
// of t = min / max in [0, 1] (1 when they are equal, also when both are
// infinite), then pi/2 - that above the diagonal, pi - that left of the
// imaginary axis, and the sign of im.
// The rounding of the quotient would cost up to 0.8 ulp of the arc tangent
// (where that lies a binade below t), so its remainder e = min - t max,
// exact by a fused multiply-add, enters as arctan(t + e/max) = arctan t +
// e / (max (1 + t^2)) and the sum is rounded once; where the remainder is
// not a number (infinite parts) it is left out.
inline Real line_angle(Real re, Real im, Real ax, Real ay) {
  const Real mx = ax > ay ? ax : ay, mn = ax < ay ? ax : ay;
  const Real t = mn == mx ? Real(1) : mn / mx;
  const Real s = t * t;
  Real q = atan_q[atan_terms - 1];
  for (int k = atan_terms - 2; k >= 0; --k) q = std::fma(q, s, atan_q[k]);
  Real c = std::fma(-t, mx, mn) / std::fma(mx, s, mx);
  if (mn == mx || c != c) c = 0;
  Real r = t + std::fma(t * s, q, c);
  if (ay > ax) r = half_pi_hi - (r - half_pi_lo);
  if (re < 0) r = pi_hi - (r - pi_lo);
  return std::copysign(r, im);
}

// The magnitude and phase of one line (spectral_line).
inline void line(complex z, Real small, Real* mag, Real* phase) {
  const double re = to_double(z.re), im = to_double(z.im);
  const Real ax = std::fabs(z.re), ay = std::fabs(z.im);
  // The squares of Reals are exact in double and so is their sum but for one
  // rounding far below a Real's; the root is rounded to a Real once. An
  // infinite part makes the modulus infinite, whatever the other part.
  *mag = ax == HUGE_VALF || ay == HUGE_VALF ? HUGE_VALF : to_real(std::sqrt(re * re + im * im));
  if (*mag > small) {
    // A phase of -pi (the negative real axis with a negative zero imaginary
    // part) is pi.
    const Real p = line_angle(z.re, z.im, ax, ay);
    *phase = p == -pi ? pi : p;
  } else {
    *phase = 0;
  }
}

#ifdef ZEMIK_DFT_AVX2
// line where the fused multiply-adds are instructions rather than calls.
__attribute__((target("avx2,fma"))) void line_with_fma(complex z, Real small, Real* mag,
                                                       Real* phase) {
  line(z, small, mag, phase);
}
#endif

#ifdef ZEMIK_DFT_AVX2
// The moduli of eight lines from their real and imaginary parts: the sum of
// the squares in double and its root, rounded to Reals.
__attribute__((target("avx2,fma"))) inline __m256 line_moduli(__m256 re, __m256 im) {
  const __m256d re_lo = _mm256_cvtps_pd(_mm256_castps256_ps128(re));
  const __m256d re_hi = _mm256_cvtps_pd(_mm256_extractf128_ps(re, 1));
  const __m256d im_lo = _mm256_cvtps_pd(_mm256_castps256_ps128(im));
  const __m256d im_hi = _mm256_cvtps_pd(_mm256_extractf128_ps(im, 1));
  const __m256d lo =
      _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(re_lo, re_lo), _mm256_mul_pd(im_lo, im_lo)));
  const __m256d hi =
      _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(re_hi, re_hi), _mm256_mul_pd(im_hi, im_hi)));
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lo)), _mm256_cvtpd_ps(hi),
                              1);
}

// line_angle of eight lines.
__attribute__((target("avx2,fma"))) inline __m256 line_angles(__m256 re, __m256 im, __m256 ax,
                                                               __m256 ay) {
  const __m256 mx = _mm256_max_ps(ax, ay), mn = _mm256_min_ps(ax, ay);
  const __m256 equal = _mm256_cmp_ps(mn, mx, _CMP_EQ_OQ);
  const __m256 t = _mm256_blendv_ps(_mm256_div_ps(mn, mx), _mm256_set1_ps(1), equal);
  const __m256 s = _mm256_mul_ps(t, t);
  __m256 q = _mm256_set1_ps(atan_q[atan_terms - 1]);
  for (int k = atan_terms - 2; k >= 0; --k) q = _mm256_fmadd_ps(q, s, _mm256_set1_ps(atan_q[k]));
  __m256 c = _mm256_div_ps(_mm256_fnmadd_ps(t, mx, mn), _mm256_fmadd_ps(mx, s, mx));
  c = _mm256_andnot_ps(_mm256_or_ps(equal, _mm256_cmp_ps(c, c, _CMP_UNORD_Q)), c);
  __m256 r = _mm256_add_ps(t, _mm256_fmadd_ps(_mm256_mul_ps(t, s), q, c));
  const __m256 above = _mm256_sub_ps(_mm256_set1_ps(half_pi_hi),
                                     _mm256_sub_ps(r, _mm256_set1_ps(half_pi_lo)));
  r = _mm256_blendv_ps(r, above, _mm256_cmp_ps(ay, ax, _CMP_GT_OQ));
  const __m256 left =
      _mm256_sub_ps(_mm256_set1_ps(pi_hi), _mm256_sub_ps(r, _mm256_set1_ps(pi_lo)));
  r = _mm256_blendv_ps(r, left, _mm256_cmp_ps(re, _mm256_setzero_ps(), _CMP_LT_OQ));
  return _mm256_or_ps(r, _mm256_and_ps(im, _mm256_set1_ps(-0.0f)));  // r >= 0: the sign of im
}

// spectral_line for the lines X[0..count-1], eight at a time and then the
// lines left; returns count.
__attribute__((target("avx2,fma"))) int spectral_lines_avx2(const complex* X, int count,
                                                             Real small, Real* A, Real* phi) {
  const __m256 sign = _mm256_set1_ps(-0.0f), inf = _mm256_set1_ps(HUGE_VALF);
  const __m256 lim = _mm256_set1_ps(small);
  const __m256 pi_r = _mm256_set1_ps(pi), minus_pi = _mm256_set1_ps(-pi);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256 re, im;
    load_lines(X + i, &re, &im);
    const __m256 ax = _mm256_andnot_ps(sign, re), ay = _mm256_andnot_ps(sign, im);
    const __m256 infinite =
        _mm256_or_ps(_mm256_cmp_ps(ax, inf, _CMP_EQ_OQ), _mm256_cmp_ps(ay, inf, _CMP_EQ_OQ));
    const __m256 mag = _mm256_blendv_ps(line_moduli(re, im), inf, infinite);
    _mm256_storeu_ps(A + i, mag);
    __m256 p = line_angles(re, im, ax, ay);
    p = _mm256_blendv_ps(p, pi_r, _mm256_cmp_ps(p, minus_pi, _CMP_EQ_OQ));
    _mm256_storeu_ps(phi + i, _mm256_and_ps(p, _mm256_cmp_ps(mag, lim, _CMP_GT_OQ)));
  }
  for (; i < count; ++i) line(X[i], small, A + i, phi + i);
  return i;
}
#endif

#ifdef ZEMIK_DFT_AVX2
// Sixteen lines X[k..k+15] as their real and imaginary parts in line order.
ZEMIK_AVX512 inline void load_lines16(const complex* X, __m512* re, __m512* im) {
  const __m512 v0 = _mm512_loadu_ps(&X[0].re), v1 = _mm512_loadu_ps(&X[8].re);
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  *re = _mm512_permutex2var_ps(v0, even, v1);
  *im = _mm512_permutex2var_ps(v0, odd, v1);
}

// The inverse of load_lines16.
ZEMIK_AVX512 inline void store_lines16(complex* X, __m512 re, __m512 im) {
  const __m512i first = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const __m512i second =
      _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  _mm512_storeu_ps(&X[0].re, _mm512_permutex2var_ps(re, first, im));
  _mm512_storeu_ps(&X[8].re, _mm512_permutex2var_ps(re, second, im));
}

// The sixteen values in reverse order.
ZEMIK_AVX512 inline __m512 reversed16(__m512 v) {
  return _mm512_permutexvar_ps(
      _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0), v);
}

// split_forward_avx2 sixteen lines at a time, while the lines k..k+15 and
// their partners are distinct; returns the first k past them.
ZEMIK_AVX512 int split_forward_avx512(complex* X, int h, const Real* c, const Real* s) {
  const __m512 half = _mm512_set1_ps(0.5f);
  int k = 1;
  for (; 2 * k + 30 < h; k += 16) {
    __m512 ar, ai, br, bi;
    load_lines16(X + k, &ar, &ai);
    load_lines16(X + h - k - 15, &br, &bi);
    br = reversed16(br);
    bi = reversed16(bi);
    const __m512 P = _mm512_add_ps(ar, br), M = _mm512_sub_ps(ai, bi);
    const __m512 S = _mm512_add_ps(ai, bi), D = _mm512_sub_ps(br, ar);
    const __m512 wr = _mm512_loadu_ps(c + k), wi = _mm512_loadu_ps(s + k);
    const __m512 tr = _mm512_fmsub_ps(wr, S, _mm512_mul_ps(wi, D));
    const __m512 ti = _mm512_fmadd_ps(wr, D, _mm512_mul_ps(wi, S));
    store_lines16(X + k, _mm512_fmadd_ps(P, half, tr), _mm512_fmadd_ps(M, half, ti));
    store_lines16(X + h - k - 15, reversed16(_mm512_fmsub_ps(P, half, tr)),
                  reversed16(_mm512_fnmadd_ps(M, half, ti)));
  }
  return k;
}

// line_moduli of sixteen lines.
ZEMIK_AVX512 inline __m512 line_moduli16(__m512 re, __m512 im) {
  const __m512d re_lo = _mm512_cvtps_pd(_mm512_castps512_ps256(re));
  const __m512d re_hi = _mm512_cvtps_pd(_mm512_extractf32x8_ps(re, 1));
  const __m512d im_lo = _mm512_cvtps_pd(_mm512_castps512_ps256(im));
  const __m512d im_hi = _mm512_cvtps_pd(_mm512_extractf32x8_ps(im, 1));
  const __m512d lo =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(re_lo, re_lo), _mm512_mul_pd(im_lo, im_lo)));
  const __m512d hi =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(re_hi, re_hi), _mm512_mul_pd(im_hi, im_hi)));
  return _mm512_insertf32x8(_mm512_castps256_ps512(_mm512_cvtpd_ps(lo)), _mm512_cvtpd_ps(hi), 1);
}

// line_angle of sixteen lines.
ZEMIK_AVX512 inline __m512 line_angles16(__m512 re, __m512 im, __m512 ax, __m512 ay) {
  const __m512 mx = _mm512_max_ps(ax, ay), mn = _mm512_min_ps(ax, ay);
  const __mmask16 equal = _mm512_cmp_ps_mask(mn, mx, _CMP_EQ_OQ);
  const __m512 t = _mm512_mask_blend_ps(equal, _mm512_div_ps(mn, mx), _mm512_set1_ps(1));
  const __m512 s = _mm512_mul_ps(t, t);
  __m512 q = _mm512_set1_ps(atan_q[atan_terms - 1]);
  for (int k = atan_terms - 2; k >= 0; --k) q = _mm512_fmadd_ps(q, s, _mm512_set1_ps(atan_q[k]));
  __m512 c = _mm512_div_ps(_mm512_fnmadd_ps(t, mx, mn), _mm512_fmadd_ps(mx, s, mx));
  c = _mm512_maskz_mov_ps(static_cast<__mmask16>(~(equal | _mm512_cmp_ps_mask(c, c, _CMP_UNORD_Q))), c);
  __m512 r = _mm512_add_ps(t, _mm512_fmadd_ps(_mm512_mul_ps(t, s), q, c));
  const __m512 above = _mm512_sub_ps(_mm512_set1_ps(half_pi_hi),
                                     _mm512_sub_ps(r, _mm512_set1_ps(half_pi_lo)));
  r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(ay, ax, _CMP_GT_OQ), r, above);
  const __m512 left =
      _mm512_sub_ps(_mm512_set1_ps(pi_hi), _mm512_sub_ps(r, _mm512_set1_ps(pi_lo)));
  r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(re, _mm512_setzero_ps(), _CMP_LT_OQ), r, left);
  return _mm512_or_ps(r, _mm512_and_ps(im, _mm512_set1_ps(-0.0f)));  // r >= 0: the sign of im
}

// spectral_lines_avx2 sixteen lines at a time.
ZEMIK_AVX512 int spectral_lines_avx512(const complex* X, int count, Real small, Real* A, Real* phi) {
  const __m512 inf = _mm512_set1_ps(HUGE_VALF), lim = _mm512_set1_ps(small);
  const __m512 pi_r = _mm512_set1_ps(pi), minus_pi = _mm512_set1_ps(-pi);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m512 re, im;
    load_lines16(X + i, &re, &im);
    const __m512 ax = _mm512_abs_ps(re), ay = _mm512_abs_ps(im);
    const __mmask16 infinite = static_cast<__mmask16>(_mm512_cmp_ps_mask(ax, inf, _CMP_EQ_OQ) |
                                                      _mm512_cmp_ps_mask(ay, inf, _CMP_EQ_OQ));
    const __m512 mag = _mm512_mask_blend_ps(infinite, line_moduli16(re, im), inf);
    _mm512_storeu_ps(A + i, mag);
    __m512 p = line_angles16(re, im, ax, ay);
    p = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(p, minus_pi, _CMP_EQ_OQ), p, pi_r);
    _mm512_storeu_ps(phi + i, _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(mag, lim, _CMP_GT_OQ), p));
  }
  return i;
}
#endif

}  // namespace

namespace detail {

bool power_of_two(int n) { return n >= 1 && (n & (n - 1)) == 0; }

// The block has room for 7 elements more than asked: the shift from any
// 8-byte boundary the allocator gives to the next 64-byte one.
transform_work::transform_work(int count) {
  const long long bytes = (static_cast<long long>(count) + 7) * static_cast<long long>(sizeof(complex));
  block_ = allocate(bytes);
  if (block_ == nullptr) {
    reporterr(101, "cvec", 0, static_cast<Real>(static_cast<long long>(count) * sizeof(complex)), "");
    return;
  }
  const auto first = reinterpret_cast<std::uintptr_t>(block_);
  view_ = cvector(reinterpret_cast<complex*>((first + 63) & ~std::uintptr_t{63}));
}


void dft_twiddles(int n, int dir, cvector tw) {
  // The angle step in single precision; f theta is exact, f a power of two.
  const Real theta = static_cast<Real>(-2 * dir) * pi / static_cast<Real>(n);
  for (int h = n / 2, f = 1; h >= 1; h /= 2, f *= 2)
    stage_twiddles(to_double(static_cast<Real>(f) * theta), h, tw.data() + (n - 2 * h));
}

namespace {

// The inverse transform's division by n, a power of two: multiplication by
// its exact inverse.
void scale_inverse(complex* z, int n, int dir) {
  if (dir != -1) return;
  const Real scale = 1 / static_cast<Real>(n);
  float* v = &z[0].re;
  for (int i = 0; i < 2 * n; ++i) v[i] = v[i] * scale;
}

}  // namespace

void dft_apply(cvector x, int n, int dir, const complex* tw, const float* from) {
  complex* z = x.data();
  if (from == nullptr) from = &z[0].re;
  if (n < 2 && from != &z[0].re) std::memcpy(&z[0].re, from, sizeof(complex) * static_cast<size_t>(n));
  if (n >= 2) {
    const stage_fn stage = stage_kernel(n);
#ifdef ZEMIK_DFT_AVX2
    const bool wide = stage == stage_avx2;
#else
    const bool wide = false;
#endif
#ifdef ZEMIK_DFT_AVX2
    const float* spread = has_spread(n) && use_avx512() ? &tw[n].re : nullptr;
#else
    const float* spread = nullptr;
#endif
    const bool finish = spread != nullptr && n >= 64 && n <= (1 << 16);
    dif(z, n, tw, spread, n, stage, wide, finish, from);
    if (finish) {
      finish_avx512(z, n, spread);
      scale_inverse(z, n, dir);
      return;
    }
  }
#ifdef ZEMIK_DFT_AVX2
  // Moving elements gives the same bits whichever way it is done.
  if (n >= 16 && n <= (1 << 16) && use_avx2()) {
    bit_reverse_avx2(z, n);
  } else {
    bit_reverse(z, n);
  }
#else
  bit_reverse(z, n);
#endif
  scale_inverse(z, n, dir);
}

bool dft_work(cvector x, int n, int dir) {
  const auto tw = stage_table(n, dir);
  if (!tw) return false;
  dft_apply(x, n, dir, tw.get());
  return true;
}

void spectral_line(complex z, Real small, Real* mag, Real* phase) {
#ifdef ZEMIK_DFT_AVX2
  if (use_avx2_fma()) {
    line_with_fma(z, small, mag, phase);
    return;
  }
#endif
  line(z, small, mag, phase);
}

// The magnitudes and phases of the lines X[0..count-1] into A and phi
// (addressed from 0).
void spectral_lines(const complex* X, int count, Real small, Real* A, Real* phi) {
  int i = 0;
#ifdef ZEMIK_DFT_AVX2
  if (use_avx512()) i = spectral_lines_avx512(X, count, small, A, phi);
  if (use_avx2_fma()) i += spectral_lines_avx2(X + i, count - i, small, A + i, phi + i);
#endif
  for (; i < count; ++i) spectral_line(X[i], small, A + i, phi + i);
}

// Above n/2 the lines are conjugates: the same magnitudes, the phases
// negated (the arc tangent is odd in its first argument), except pi, which
// stays pi, and 0, which stays 0; and the frequencies k fs / n. A, phi and f
// addressed from 0; the vector steps do the same operations, each from the
// entries upper and grid on, which they advance past the ones they wrote.
#ifdef ZEMIK_DFT_AVX2
ZEMIK_AVX512 void mirror_and_grid_avx512(int n, Real fs, Real* A, Real* phi, Real* f, int* upper,
                                         int* grid) {
  const __m512i reverse =
      _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512 sign = _mm512_set1_ps(-0.0f), pi_r = _mm512_set1_ps(pi), zero = _mm512_setzero_ps();
  int k = *upper;
  for (; k + 16 <= n; k += 16) {
    const int j = n - k - 15;
    _mm512_storeu_ps(A + k, _mm512_permutexvar_ps(reverse, _mm512_loadu_ps(A + j)));
    const __m512 p = _mm512_permutexvar_ps(reverse, _mm512_loadu_ps(phi + j));
    const __mmask16 kept = static_cast<__mmask16>(_mm512_cmp_ps_mask(p, pi_r, _CMP_EQ_OQ) |
                                                  _mm512_cmp_ps_mask(p, zero, _CMP_EQ_OQ));
    _mm512_storeu_ps(phi + k, _mm512_mask_xor_ps(p, static_cast<__mmask16>(~kept), p, sign));
  }
  *upper = k;
  const __m512 rate = _mm512_set1_ps(fs), step_inv = _mm512_set1_ps(1 / static_cast<Real>(n));
  const __m512i step = _mm512_set1_epi32(16);
  __m512i idx = _mm512_add_epi32(_mm512_set1_epi32(*grid),
                                 _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  int i = *grid;
  for (; i + 16 <= n; i += 16) {
    _mm512_storeu_ps(f + i, _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(idx), rate), step_inv));
    idx = _mm512_add_epi32(idx, step);
  }
  *grid = i;
}

__attribute__((target("avx2"))) void mirror_and_grid_avx2(int n, Real fs, Real* A, Real* phi,
                                                          Real* f, int* upper, int* grid) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256 sign = _mm256_set1_ps(-0.0f), pi_r = _mm256_set1_ps(pi), zero = _mm256_setzero_ps();
  int k = *upper;
  for (; k + 8 <= n; k += 8) {
    const int j = n - k - 7;
    _mm256_storeu_ps(A + k, _mm256_permutevar8x32_ps(_mm256_loadu_ps(A + j), reverse));
    const __m256 p = _mm256_permutevar8x32_ps(_mm256_loadu_ps(phi + j), reverse);
    const __m256 kept = _mm256_or_ps(_mm256_cmp_ps(p, pi_r, _CMP_EQ_OQ), _mm256_cmp_ps(p, zero, _CMP_EQ_OQ));
    _mm256_storeu_ps(phi + k, _mm256_xor_ps(p, _mm256_andnot_ps(kept, sign)));
  }
  *upper = k;
  const __m256 rate = _mm256_set1_ps(fs), step_inv = _mm256_set1_ps(1 / static_cast<Real>(n));
  const __m256i step = _mm256_set1_epi32(8);
  __m256i idx =
      _mm256_add_epi32(_mm256_set1_epi32(*grid), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  int i = *grid;
  for (; i + 8 <= n; i += 8) {
    _mm256_storeu_ps(f + i, _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(idx), rate), step_inv));
    idx = _mm256_add_epi32(idx, step);
  }
  *grid = i;
}
#endif

void mirror_and_grid(int n, Real fs, Real* A, Real* phi, Real* f) {
  int k = n / 2 + 1, i = 0;
#ifdef ZEMIK_DFT_AVX2
  if (use_avx512()) mirror_and_grid_avx512(n, fs, A, phi, f, &k, &i);
  if (use_avx2()) mirror_and_grid_avx2(n, fs, A, phi, f, &k, &i);
#endif
  for (; k < n; ++k) {
    const Real p = phi[n - k];
    A[k] = A[n - k];
    phi[k] = p == pi || p == 0 ? p : -p;
  }
  // Division by n, a power of two, is multiplication by its exact inverse.
  const Real step_inv = 1 / static_cast<Real>(n);
  for (; i < n; ++i) f[i] = static_cast<Real>(i) * fs * step_inv;
}

}  // namespace detail

namespace {

// The tables of a real transform in one direction that a thread used last,
// held by the thread so that calls repeated at one length find them without
// the shared cache's lock; the cache's own copies may be released meanwhile,
// these stay alive until the thread moves to another length or ends.
template <class S>
struct recent_tables {
  int n = 0;
  std::shared_ptr<const complex> stage;
  std::shared_ptr<const S> split;

  // The tables of length n with the stage twiddles of direction dir and
  // the split twiddles from make_split; false, after the allocator's
  // report, when they could not be had.
  bool hold(int length, int dir, std::shared_ptr<const S> (*make_split)(int)) {
    if (n == length) return true;
    auto t = stage_table(length / 2, dir);
    auto w = make_split(length);
    if (!t || !w) return false;
    stage = std::move(t);
    split = std::move(w);
    n = length;
    return true;
  }
};

}  // namespace

namespace detail {

// The real transform of length n through the complex one of length n/2 = h.
// The samples are packed in pairs, z(j) = x(2j) + i x(2j+1) (counting from
// 0), and Z = dft(z) holds the transforms E of the even and O of the odd
// samples: E(k) = (Z(k) + conj Z(h-k)) / 2, O(k) = (Z(k) - conj Z(h-k)) / 2i.
// The split step forms X(k) = E(k) + w^k O(k) and X(h-k) = conj(E(k) - w^k
// O(k)), w = e^(-2 pi i / n), for k = 1..h/2, in single precision
// (split_line).
bool forward_of_real(vector x, int len, int n, cvector X) {
  if (n == 1) {  // one sample is its own spectrum
    X[1] = {len >= 1 ? x[1] : 0, 0};
    return true;
  }
  const int h = n / 2;
  thread_local recent_tables<Real> recent;
  if (!recent.hold(n, 1, half_split_table)) return false;
  const complex* tw = recent.stage.get();
  const Real* c = recent.split.get();
  // The pairs of samples lie in memory as the complex elements do; a full
  // signal is read where it is by the transform's first pass.
  const int given = len < n ? (len > 0 ? len : 0) : n;
  if (given == n) {
    dft_apply(X, h, 1, tw, &x[1]);
  } else {
    float* packed = &X[1].re;
    std::memcpy(packed, &x[1], sizeof(Real) * static_cast<size_t>(given));
    std::fill(packed + given, packed + n, Real(0));
    dft_apply(X, h, 1, tw);
  }
  const complex z0 = X[1];
  X[1] = {z0.re + z0.im, 0};
  X[h + 1] = {z0.re - z0.im, 0};
  const Real* s = c + (h / 2 + 1);
  int k = 1;
#ifdef ZEMIK_DFT_AVX2
  if (use_avx512()) k = split_forward_avx512(X.data(), h, c, s);
  if (use_avx2_fma()) k = split_forward_avx2(X.data(), h, c, s, k);
#endif
  for (; 2 * k <= h; ++k) split_line(X.data(), h, k, c[k], s[k]);
  return true;
}

// The inverse of forward_of_real: E(k) = (X(k) + conj X(h-k)) / 2 and w^k
// O(k) = (X(k) - conj X(h-k)) / 2 give Z(k) = E(k) + i O(k) and Z(h-k) =
// conj E(k) + i conj O(k), in double; the inverse complex transform of
// length h (scaled by 1/h) then holds the even samples in its real parts and
// the odd ones in its imaginary parts.
bool inverse_to_real(cvector X, int n, vector z) {
  if (n == 1) {
    z[1] = X[1].re;
    return true;
  }
  const int h = n / 2;
  thread_local recent_tables<double> recent;
  if (!recent.hold(n, -1, split_table)) return false;
  const double x0 = to_double(X[1].re), xh = to_double(X[h + 1].re);
  X[1] = {to_real((x0 + xh) / 2), to_real((x0 - xh) / 2)};
  const double* u = recent.split.get();
  for (int k = split_inverse_vector(X.data(), h, u); 2 * k <= h; ++k) {
    const complex a = X[k + 1], b = X[h - k + 1];
    const double er = (to_double(a.re) + to_double(b.re)) / 2;
    const double ei = (to_double(a.im) - to_double(b.im)) / 2;
    const double dr = (to_double(a.re) - to_double(b.re)) / 2;
    const double di = (to_double(a.im) + to_double(b.im)) / 2;
    const double wr = u[2 * k], wi = u[2 * k + 1];
    const double ore = wr * dr + wi * di, oim = wr * di - wi * dr;
    X[k + 1] = {to_real(er - oim), to_real(ei + ore)};
    if (k != h - k) X[h - k + 1] = {to_real(er + oim), to_real(ore - ei)};
  }
  dft_apply(X, h, -1, recent.stage.get());
  std::memcpy(&z[1], &X[1].re, sizeof(Real) * static_cast<size_t>(n));
  return true;
}

}  // namespace detail

using detail::forward_of_real;
using detail::inverse_to_real;
using detail::mirror_and_grid;
using detail::spectral_lines;

namespace {

bool is_direction(int dir) { return dir == 1 || dir == -1; }

// cmul's product, in double where the products of Reals are exact, each part
// rounded once; here where the loop can have it inline.
inline complex product(complex z, complex w) {
  const double a = to_double(z.re), b = to_double(z.im), c = to_double(w.re), d = to_double(w.im);
  return {to_real(a * c - b * d), to_real(a * d + b * c)};
}

}  // namespace

void dft(cvector x, int n, int dir) {
  detail::report_first("dft", {detail::at_least(n, 2, 2), {!is_direction(dir), 3, dir}});
  // A length that is not a power of two has no butterfly scheme, and another
  // direction no transform: the data are left as they are.
  if (!detail::power_of_two(n)) {
    reporterr(300, "dft", 0, 0, "");
    return;
  }
  if (!is_direction(dir)) return;
  detail::dft_work(x, n, dir);
}

void dft2(cmatrix X, int m, int n, int dir) {
  detail::report_first("dft2", {detail::at_least(m, 2, 2), detail::at_least(n, 2, 3),
                                {!is_direction(dir), 4, dir}});
  if (!detail::power_of_two(m) || !detail::power_of_two(n)) {
    reporterr(300, "dft", 0, 0, "");
    return;
  }
  if (!is_direction(dir)) return;
  // Rows in place; columns as the rows of a transposed work copy, so that
  // every transform runs over contiguous elements.
  const auto row_tw = stage_table(n, dir);
  const auto col_tw = stage_table(m, dir);
  if (!row_tw || !col_tw) return;
  detail::owned<cmatrix> T(n, m);
  if (!T) return;
  for (int i = 1; i <= m; ++i) detail::dft_apply(X[i], n, dir, row_tw.get());
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) T[j][i] = X[i][j];
  for (int j = 1; j <= n; ++j) detail::dft_apply(T[j], m, dir, col_tw.get());
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) X[i][j] = T[j][i];
}

void spectra(vector x, int n, Real fs, vector A, vector phi, vector f) {
  detail::bad_count(n, 2, "spectra", 2);
  if (!detail::power_of_two(n)) {
    reporterr(300, "spectra", 0, 0, "");
    return;
  }
  // The lines 0..n/2 of a real signal; the others are their conjugates.
  detail::transform_work X(n / 2 + 1);
  if (!X || !forward_of_real(x, n, n, X)) return;
  static const Real small = epsilon();  // a constant, found once
  spectral_lines(&X[1], n / 2 + 1, small, &A[1], &phi[1]);
  mirror_and_grid(n, fs, &A[1], &phi[1], &f[1]);
}

void crosscor(vector x, vector y, int n, int m, vector r) {
  detail::report_first("crosscor", {detail::at_least(n, 2, 3), {m < 2 || m > n, 4, m}});
  if (m > n) return;  // y would be read past the n elements of the transform
  if (!detail::power_of_two(n)) {
    reporterr(300, "dft", 0, 0, "");
    return;
  }
  detail::transform_work P(n / 2 + 1), Q(n / 2 + 1);
  if (!P || !Q) return;
  // The normalisation: the energies of both signals, summed in double.
  double ex = 0, ey = 0;
  for (int i = 1; i <= n; ++i) ex += to_double(x[i]) * to_double(x[i]);
  for (int i = 1; i <= m; ++i) ey += to_double(y[i]) * to_double(y[i]);
  const double b = std::sqrt(ey) * std::sqrt(ex);
  // Correlation is the product of one spectrum with the conjugate of the
  // other, transformed back; both are spectra of real signals, so their
  // lines 0..n/2 determine the product.
  if (!forward_of_real(x, n, n, P) || !forward_of_real(y, m, n, Q)) return;
  for (int i = 1; i <= n / 2 + 1; ++i) P[i] = product(P[i], {Q[i].re, -Q[i].im});
  if (!inverse_to_real(P, n, r)) return;
  // A signal of zero energy is uncorrelated with anything: r = 0 rather than
  // 0 / 0. A NaN sample makes its energy NaN, and every lag NaN with it.
  const bool silent = (ex == 0 || ey == 0) && !std::isnan(ex) && !std::isnan(ey);
  for (int i = 1; i <= n; ++i) r[i] = silent ? 0 : to_real(to_double(r[i]) / b);
}

void convolve(vector x, vector y, int n, vector z) {
  detail::bad_count(n, 2, "convolve", 3);
  if (!detail::power_of_two(n)) {
    reporterr(300, "dft", 0, 0, "");
    return;
  }
  detail::transform_work P(n / 2 + 1), Q(n / 2 + 1);
  if (!P || !Q) return;
  if (!forward_of_real(x, n, n, P) || !forward_of_real(y, n, n, Q)) return;
  for (int i = 1; i <= n / 2 + 1; ++i) P[i] = product(P[i], Q[i]);
  inverse_to_real(P, n, z);
}

}  // namespace zemik
