// A cup of coffee cooling on a desk: the temperatures logged every two
// minutes beside Newton's law of cooling in closed form,
//   T(t) = Ta + (T0 - Ta) exp(-k t),
// with the room at Ta = 22 C and the rate k taken from the first and the
// last reading, k = ln((T0 - Ta) / (T(20) - Ta)) / 20. The log is shown as a
// table, saved as the Matlab data file cooling_data.m (variable cooling:
// time, measured, law, difference), and drawn by two Matlab plot scripts:
// cooling_measured.m (the readings) and cooling_law.m (the law, sampled
// through a lambda that captures the room temperature, T0 and k).
//
// Run: ./cooling_log   (answer each menu with Enter; x ends the program)
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  constexpr int n = 11;
  constexpr Real room = 22;  // C
  // The thermometer readings, 0.1 C resolution, at t = 0, 2, ..., 20 min.
  const Real reading[n] = {85.0f, 79.8f, 74.3f, 70.2f, 66.3f, 62.0f,
                           58.8f, 55.5f, 52.9f, 49.8f, 47.7f};

  vector t = vec(n, "");
  vector measured = vec(n, "");
  matrix table = mat(n, 4, "");
  // The law is evaluated in double and rounded once, so that it meets the
  // first and the last reading exactly.
  const double ta = room, t0 = reading[0];
  const double k = std::log((t0 - ta) / (static_cast<double>(reading[n - 1]) - ta)) / 20;
  auto newton = [ta, t0, k](Real time) {
    return static_cast<Real>(ta + (t0 - ta) * std::exp(-k * static_cast<double>(time)));
  };
  for (int i = 1; i <= n; ++i) {
    t[i] = static_cast<Real>(2 * (i - 1));
    measured[i] = reading[i - 1];
    table[i][1] = t[i];
    table[i][2] = measured[i];
    table[i][3] = newton(t[i]);
    table[i][4] = measured[i] - table[i][3];
  }

  std::printf("\nA cooling cup: readings (C) beside Newton's law of cooling\n");
  showval("k (1/min)", static_cast<Real>(k));
  std::printf("\nColumns: t (min), measured, law, measured - law\n");
  showmat("T", table, n, 4, 0);

  putmat(table, n, 4, "cooling", "cooling_data", 1);
  graphxy(t, measured, n, "Measured temperature of a cup", "t (min)", "T (C)",
          "cooling_measured");
  graphfun(0, 20, "Newton law of cooling", "t (min)", "T (C)", newton, "cooling_law");

  freemat(table, n);
  freevec(measured);
  freevec(t);
  return 0;
}
