// Random numbers (the minimal standard generator with a shuffle table,
// Gaussian numbers), the machine precision and a base-2 digit formatter.
#include <cmath>
#include <cstdint>
#include <ctime>

#include "internal.h"

namespace zemik {

namespace {

constexpr std::int32_t modulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t multiplier = 16807;
// Schrage's decomposition of the modulus, m = a q + r with r < q, keeps every
// intermediate of a (S mod q) - r (S div q) inside 32-bit signed range.
constexpr std::int32_t schrage_q = 127773;
constexpr std::int32_t schrage_r = 2836;

std::int32_t state = 1;

constexpr int table_size = 64;
std::int32_t table[table_size];
bool table_filled = false;

// A seed reduced into 1 .. modulus - 1: the recurrence maps a multiple of the
// modulus to 0, and from 0 it would stay at 0 for ever.
std::int32_t valid_seed(long long s) {
  const auto reduced = static_cast<std::int32_t>(s % modulus);
  return reduced > 0 ? reduced : 1;
}

}  // namespace

int randint(int k) {
  if (k > 0) {
    state = valid_seed(k);
  } else if (k < 0) {
    state = valid_seed(static_cast<long long>(std::time(nullptr)));
  } else {
    state = multiplier * (state % schrage_q) - schrage_r * (state / schrage_q);
    if (state < 0) state += modulus;
  }
  return state;
}

int randinit(int seed) { return randint(seed > 0 ? seed : -1); }

Real randu(Real a, Real b) {
  if (!table_filled) {
    for (std::int32_t& t : table) t = randint(0);
    table_filled = true;
  }
  // One draw chooses the slot (k div 2^25 is in 0..63), a second refills it.
  const int j = randint(0) / (1 << 25);
  const std::int32_t r = table[j];
  table[j] = randint(0);
  // b - a is taken in double: as a Real it overflows when the range is wider
  // than the largest Real, though every value in [a, b] is a Real.
  using detail::to_double;
  const double scaled =
      (to_double(b) - to_double(a)) * to_double(static_cast<Real>(r)) / 2147483648.0;
  return detail::to_real(to_double(a) + scaled);
}

Real randg(Real mean, Real sd) {
  // Box-Muller, cosine branch. u1 > 0 since every table value is at least 1.
  const Real u1 = randu(0, 1);
  const Real u2 = randu(0, 1);
  using detail::to_double;
  const double two_pi = to_double(6.2831855f);
  return detail::to_real(to_double(mean) + to_double(sd) * std::cos(two_pi * to_double(u2)) *
                                               std::sqrt(-2.0 * std::log(to_double(u1))));
}

Real epsilon() {
  // Halve until 1 + e, rounded to a Real, no longer exceeds 1. The volatile
  // store forces the rounding at each step whatever the compiler carries.
  Real e = 1;
  volatile Real sum;
  do {
    e = e / 2;
    sum = 1 + e;
  } while (sum > 1);
  return 2 * e;
}

void binstr(unsigned u, char* buf) {
  unsigned d = 32768;  // 2^15
  for (int i = 0; i < 16; ++i) {
    buf[i] = static_cast<char>('0' + u / d);
    u %= d;
    d /= 2;
  }
  buf[16] = '\0';
}

}  // namespace zemik
