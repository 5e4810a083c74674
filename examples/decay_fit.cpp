// The discharge of a capacitor through a resistor: twelve voltmeter readings
// V(t) are fitted by V0 exp(-t / tau), the initial voltage V0 and the time
// constant tau found as the minimum of the sum of squared errors by the
// variable-metric method (dfp), the objective and its gradient lambdas that
// capture the readings. The readings were made from V0 = 12 V and
// tau = RC = 100 kOhm x 35 uF = 3.5 s and rounded to the meter's 1 mV, so the
// fit should find those two values to about four digits.
// Run: ./decay_fit (Enter at each menu, or no input at all).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  const int m = 12;  // readings, one every second from t = 0
  vector t = vec(m, "0 1 2 3 4 5 6 7 8 9 10 11");
  vector volts = vec(m,
                     "12.000 9.018 6.777 5.092 3.827 2.876 2.161 1.624 1.220 0.917 0.689 0.518");

  // The model V0 exp(-b t) with b = 1 / tau; the unknowns are p = (V0, b).
  const auto error = [&](vector p, int) {
    double s = 0;
    for (int i = 1; i <= m; ++i) {
      const double r = p[1] * std::exp(-static_cast<double>(p[2]) * t[i]) - volts[i];
      s += r * r;
    }
    return static_cast<Real>(s);
  };
  const auto gradient = [&](vector p, int, vector g) {
    double ga = 0, gb = 0;
    for (int i = 1; i <= m; ++i) {
      const double e = std::exp(-static_cast<double>(p[2]) * t[i]);
      const double r = p[1] * e - volts[i];
      ga += 2 * r * e;
      gb -= 2 * r * p[1] * t[i] * e;
    }
    g[1] = static_cast<Real>(ga);
    g[2] = static_cast<Real>(gb);
  };

  std::printf("\nCapacitor discharge: V(t) = V0 exp(-t / tau) fitted to %d readings\n", m);
  vector p = vec(2, "10 0.5");  // a rough first guess: 10 V, 2 s
  int evaluations = 0;
  dfp(p, 1e-4f, 2, 100, 2, &evaluations, error, gradient);

  // Row 1 V0 (V), row 2 tau (s); column 1 the fit, column 2 the values the
  // readings were made from.
  matrix result = mat(2, 2, "");
  result[1][1] = p[1];
  result[2][1] = 1 / p[2];
  result[1][2] = 12;
  result[2][2] = 3.5f;
  std::printf("Rows: V0 (V), tau (s). Columns: fitted, made from\n");
  showmat("V0, tau", result, 2, 2, 0);
  showval("RMS error of the fit (V)", std::sqrt(error(p, 2) / m));
  freemat(result, 2);
  freevec(p);
  freevec(volts);
  freevec(t);
  return 0;
}
