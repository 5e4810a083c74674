// The non-stiff test problems of Hull, Enright, Fellen and Sedgwick (1972),
// classes A, B, C and E, each over [0, 20]: right-hand sides in double,
// indexed from 0, for the tests and for the benchmark's yardsticks alike.
#ifndef ZEMIK_TESTS_ODE_DETEST_H
#define ZEMIK_TESTS_ODE_DETEST_H

#include <cmath>
#include <vector>

namespace detest {

using rhs = void (*)(double t, const double* y, double* dy);

struct problem {
  const char* name;
  rhs f;
  std::vector<double> y0;
  // y_i(20) in closed form, where there is one (else null).
  double (*exact)(int i);
};

constexpr double t_end = 20;

// ---- class A: single equations

inline void a1(double, const double* y, double* dy) { dy[0] = -y[0]; }
inline void a2(double, const double* y, double* dy) { dy[0] = -y[0] * y[0] * y[0] / 2; }
inline void a3(double t, const double* y, double* dy) { dy[0] = y[0] * std::cos(t); }
inline void a4(double, const double* y, double* dy) { dy[0] = y[0] / 4 * (1 - y[0] / 20); }
inline void a5(double t, const double* y, double* dy) { dy[0] = (y[0] - t) / (y[0] + t); }

// ---- class B: small systems

inline void b1(double, const double* y, double* dy) {  // predator and prey
  dy[0] = 2 * (y[0] - y[0] * y[1]);
  dy[1] = -(y[1] - y[0] * y[1]);
}
inline void b2(double, const double* y, double* dy) {  // linear, chemical
  dy[0] = -y[0] + y[1];
  dy[1] = y[0] - 2 * y[1] + y[2];
  dy[2] = y[1] - y[2];
}
inline void b3(double, const double* y, double* dy) {  // nonlinear chemical
  dy[0] = -y[0];
  dy[1] = y[0] - y[1] * y[1];
  dy[2] = y[1] * y[1];
}
inline void b4(double, const double* y, double* dy) {
  const double r = std::sqrt(y[0] * y[0] + y[1] * y[1]);
  dy[0] = -y[1] - y[0] * y[2] / r;
  dy[1] = y[0] - y[1] * y[2] / r;
  dy[2] = y[0] / r;
}
inline void b5(double, const double* y, double* dy) {  // Euler's rigid body
  dy[0] = y[1] * y[2];
  dy[1] = -y[0] * y[2];
  dy[2] = -0.51 * y[0] * y[1];
}

// ---- class C: moderate systems

inline void c1(double, const double* y, double* dy) {  // decay chain
  dy[0] = -y[0];
  for (int i = 1; i < 9; ++i) dy[i] = y[i - 1] - y[i];
  dy[9] = y[8];
}
inline void c2(double, const double* y, double* dy) {
  dy[0] = -y[0];
  for (int i = 1; i < 9; ++i) dy[i] = i * y[i - 1] - (i + 1) * y[i];
  dy[9] = 9 * y[8];
}
template <int n>
void second_difference(double, const double* y, double* dy) {
  for (int i = 0; i < n; ++i)
    dy[i] = (i > 0 ? y[i - 1] : 0) - 2 * y[i] + (i < n - 1 ? y[i + 1] : 0);
}
inline void c3(double t, const double* y, double* dy) { second_difference<10>(t, y, dy); }
inline void c4(double t, const double* y, double* dy) { second_difference<51>(t, y, dy); }

// Five outer planets about the sun (with the inner planets' masses added to
// it): positions y[3i..3i+2], velocities y[15+3i..], gravitational constant
// k2 in units of astronomical units and 100 days.
inline void c5(double, const double* y, double* dy) {
  constexpr double k2 = 2.95912208286, m0 = 1.00000597682;
  constexpr double m[5] = {0.000954786104043, 0.000285583733151, 0.0000437273164546,
                           0.0000517759138449, 0.00000277777777778};
  double r3[5];  // |q_j|^3
  for (int j = 0; j < 5; ++j) {
    const double* q = y + 3 * j;
    const double r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    r3[j] = r * r * r;
  }
  for (int i = 0; i < 5; ++i) {
    const double* qi = y + 3 * i;
    for (int k = 0; k < 3; ++k) {
      dy[3 * i + k] = y[15 + 3 * i + k];
      double a = -(m0 + m[i]) * qi[k] / r3[i];
      for (int j = 0; j < 5; ++j) {
        if (j == i) continue;
        const double* qj = y + 3 * j;
        const double d0 = qj[0] - qi[0], d1 = qj[1] - qi[1], d2 = qj[2] - qi[2];
        const double d = std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
        a += m[j] * ((qj[k] - qi[k]) / (d * d * d) - qj[k] / r3[j]);
      }
      dy[15 + 3 * i + k] = k2 * a;
    }
  }
}

// ---- class E: second-order equations as systems

inline void e1(double t, const double* y, double* dy) {  // Bessel's, order 1/2, at t + 1
  const double x = t + 1;
  dy[0] = y[1];
  dy[1] = -(y[1] / x + (1 - 0.25 / (x * x)) * y[0]);
}
inline void e2(double, const double* y, double* dy) {  // van der Pol
  dy[0] = y[1];
  dy[1] = (1 - y[0] * y[0]) * y[1] - y[0];
}
inline void e3(double t, const double* y, double* dy) {  // Duffing's, forced
  dy[0] = y[1];
  dy[1] = y[0] - y[0] * y[0] * y[0] / 6 - 2 * std::sin(2.78535 * t);
}

// ---- closed forms at t = 20

inline double a1_exact(int) { return std::exp(-t_end); }
inline double a2_exact(int) { return 1 / std::sqrt(t_end + 1); }
inline double a3_exact(int) { return std::exp(std::sin(t_end)); }
inline double a4_exact(int) { return 20 / (1 + 19 * std::exp(-t_end / 4)); }
// y_i = t^(i-1) e^-t / (i-1)! for i < 10, and y_10 the rest of the unit.
inline double c1_exact(int i) {
  double term = std::exp(-t_end), sum = 0;
  for (int k = 0; k < 9; ++k) {
    if (k == i) return term;
    sum += term;
    term *= t_end / (k + 1);
  }
  return 1 - sum;
}
// y = J_{1/2}(x) = sqrt(2 / (pi x)) sin x with x = t + 1, and its derivative.
inline double e1_exact(int i) {
  const double x = t_end + 1, c = std::sqrt(2 / (3.14159265358979323846 * x));
  return i == 0 ? c * std::sin(x) : c * (std::cos(x) - std::sin(x) / (2 * x));
}

inline std::vector<problem> problems() {
  std::vector<double> c_start(10, 0.0), c4_start(51, 0.0);
  c_start[0] = c4_start[0] = 1;
  return {
      {"A1", a1, {1}, a1_exact},
      {"A2", a2, {1}, a2_exact},
      {"A3", a3, {1}, a3_exact},
      {"A4", a4, {1}, a4_exact},
      {"A5", a5, {4}, nullptr},
      {"B1", b1, {1, 3}, nullptr},
      {"B2", b2, {2, 0, 1}, nullptr},
      {"B3", b3, {1, 0, 0}, nullptr},
      {"B4", b4, {3, 0, 0}, nullptr},
      {"B5", b5, {0, 1, 1}, nullptr},
      {"C1", c1, c_start, c1_exact},
      {"C2", c2, c_start, nullptr},
      {"C3", c3, c_start, nullptr},
      {"C4", c4, c4_start, nullptr},
      {"C5", c5,
       {3.42947415189,   3.35386959711,   1.35494901715,   6.64145542550,   5.97156957878,
        2.18231499728,   11.2630437207,   14.6952576794,   6.27960525067,   -30.1552268759,
        1.65699966404,   1.43785752721,   -21.1238353380,  28.4465098142,   15.3882659679,
        -0.557160570446, 0.505696783289,  0.230578543901,  -0.415570776342, 0.365682722812,
        0.169143213293,  -0.325325669158, 0.189706021964,  0.087726532278,  -0.0240476254170,
        -0.287659532608, -0.117219543175, -0.176860753121, -0.216393453025, -0.0148647893090},
       nullptr},
      {"E1", e1, {0.6713967071418030, 0.09540051444747446}, e1_exact},
      {"E2", e2, {2, 0}, nullptr},
      {"E3", e3, {0, 0}, nullptr},
  };
}

// The state at t = 20 by the classical fourth-order Runge-Kutta rule in
// double with fixed steps of 20/steps: with 40000 steps of 5e-4 its error
// is of order 1e-13 times the problems' fourth derivatives, far below any
// single-precision tolerance. *largest receives the largest magnitude of a
// component along the way.
inline std::vector<double> reference(const problem& p, double* largest = nullptr,
                                     int steps = 40000) {
  const size_t n = p.y0.size();
  std::vector<double> y = p.y0, k1(n), k2(n), k3(n), k4(n), s(n);
  const double h = t_end / steps;
  double big = 0;
  for (double v : y) big = std::fmax(big, std::fabs(v));
  for (int j = 0; j < steps; ++j) {
    const double t = j * h;
    p.f(t, y.data(), k1.data());
    for (size_t i = 0; i < n; ++i) s[i] = y[i] + h / 2 * k1[i];
    p.f(t + h / 2, s.data(), k2.data());
    for (size_t i = 0; i < n; ++i) s[i] = y[i] + h / 2 * k2[i];
    p.f(t + h / 2, s.data(), k3.data());
    for (size_t i = 0; i < n; ++i) s[i] = y[i] + h * k3[i];
    p.f(t + h, s.data(), k4.data());
    for (size_t i = 0; i < n; ++i) {
      y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
      big = std::fmax(big, std::fabs(y[i]));
    }
  }
  if (largest) *largest = big;
  return y;
}

}  // namespace detest

#endif
