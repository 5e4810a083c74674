// Monte Carlo estimate of an integral over a box in n dimensions.
#include "calculus/calculus_internal.h"

namespace zemik {

Real montecarlo(vector a, vector b, int n, int m, vecfun f) {
  // Both counts are checked; without a point or a sample there is no estimate.
  detail::report_each("Monte-Carlo", {detail::at_least(n, 1, 4), detail::at_least(m, 1, 5)});
  if (n < 1 || m < 1) return 0;
  detail::owned<vector> x(n);
  if (!x) return 0;

  // The box volume, in the order of the axes.
  Real volume = 1;
  for (int i = 1; i <= n; ++i) volume = volume * (b[i] - a[i]);

  // The mean of f over uniform points of the box, times the volume. The sum
  // is carried in double: a Real sum of m values stops growing once it is
  // 2^24 times their size.
  const double sum = detail::sample_sum(a, b, n, 1, m, x, f);
  return detail::to_real(sum * (detail::to_double(volume) / m));
}

double detail::sample_sum(vector a, vector b, int n, int first, int last, vector x, vecfun f) {
  double sum = 0;
  for (long long k = first; k <= last; ++k) {
    for (int i = 1; i <= n; ++i) x[i] = randu(a[i], b[i]);
    sum += to_double(f(x, n));
  }
  return sum;
}

}  // namespace zemik
