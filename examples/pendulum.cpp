// The period of a pendulum of length 1.5 m released from rest at large
// angles. theta'' = -(g/L) sin(theta) is integrated by rkf, the length
// captured by the right-hand side; the first time theta passes 0 is a quarter
// period, found between two samples on the cubic that matches theta and
// theta' at both. Beside it, the closed form
//   T = 4 sqrt(L/g) K(sin(theta0/2)),
// with K the complete elliptic integral of the first kind, computed here by
// the arithmetic-geometric mean: K(k) = pi / (2 AGM(1, sqrt(1 - k^2))), and
// the small-angle period 2 pi sqrt(L/g) that large swings leave behind.
// Run: ./pendulum (Enter, or the end of input, at each menu).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

namespace {

const double pi = 3.14159265358979323846;
const double gravity = 9.81;  // m/s^2

// The complete elliptic integral of the first kind by the arithmetic-geometric mean.
double elliptic_k(double k) {
  double a = 1, b = std::sqrt(1 - k * k);
  while (std::fabs(a - b) > 1e-15 * a) {
    const double mean = (a + b) / 2;
    b = std::sqrt(a * b);
    a = mean;
  }
  return pi / (2 * a);
}

// Where theta, sampled at t with its rate w, first passes 0 going down: by
// bisection on the cubic matching theta and w at the two samples around it.
double quarter_period(vector t, matrix X, int m) {
  for (int k = 1; k < m; ++k) {
    const double y0 = X[1][k], y1 = X[1][k + 1];
    if (!(y0 > 0 && y1 <= 0)) continue;
    const double h = double(t[k + 1]) - double(t[k]), w0 = X[2][k], w1 = X[2][k + 1];
    auto cubic = [&](double s) {
      const double s2 = s * s, s3 = s2 * s;
      return (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * h * w0 + (3 * s2 - 2 * s3) * y1 +
             (s3 - s2) * h * w1;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) (cubic((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
    return t[k] + (lo + hi) / 2 * h;
  }
  return 0;  // no crossing sampled
}

}  // namespace

int main() {
  const Real L = 1.5f;  // length of the pendulum (m)
  const int m = 401;    // samples over [0, 2] s, a quarter period at every amplitude
  const Real amplitude[] = {0.2f, 1.0f, 2.0f, 3.0f};  // release angles (rad)
  const int cases = 4;

  std::printf("\nPendulum of length %.2f m released from rest\n", double(L));
  std::printf("Columns: release angle (rad), period by rkf (s), closed form (s),\n"
              "         their difference (s), small-angle period (s)\n");
  vector x0 = vec(2, ""), t = vec(m, "");
  matrix X = mat(2, m, ""), P = mat(cases, 5, "");
  auto swing = [L](Real, vector x, int, vector dx) {
    dx[1] = x[2];
    dx[2] = -Real(gravity) / L * std::sin(x[1]);
  };
  Real e = 0;
  for (int i = 1; i <= cases; ++i) {
    x0[1] = amplitude[i - 1];
    x0[2] = 0;
    rkf(x0, 0, 2, 2, m, 1e-6f, 1000000, t, X, &e, swing);
    const double root = std::sqrt(double(L) / gravity);
    P[i][1] = amplitude[i - 1];
    const double period = 4 * quarter_period(t, X, m);
    const double exact = 4 * root * elliptic_k(std::sin(double(amplitude[i - 1]) / 2));
    P[i][2] = Real(period);
    P[i][3] = Real(exact);
    P[i][4] = Real(period - exact);
    P[i][5] = Real(2 * pi * root);
  }
  showmat("Periods", P, cases, 5, 0);

  freemat(P, cases);
  freemat(X, 2);
  freevec(t);
  freevec(x0);
  return 0;
}
