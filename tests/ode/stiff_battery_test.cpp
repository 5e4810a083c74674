// The stiff solver on classic stiff test problems (Robertson's kinetics,
// Van der Pol with mu = 1000, HIRES, the Oregonator and a linear system with
// eigenvalues from -1 to -1e6), sampled about one time unit apart, against
// references computed another way: the closed form for the linear system,
// and for the others a double-precision extrapolation of the linearly
// implicit Euler rule with step-size control at a tight tolerance.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "owned.h"
#include "problems.h"

using namespace zemik;
using ode_test::r;
using zemik_test::owned;

namespace {

// ---- the problems in double: f(y) and its Jacobian (row-major), all
// autonomous

struct system_fn {
  int n;
  void (*f)(const double* y, double* dy);
  void (*jac)(const double* y, double* A);
};

void robertson_f(const double* y, double* dy) {
  dy[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
  dy[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
  dy[2] = 3e7 * y[1] * y[1];
}
void robertson_j(const double* y, double* A) {
  const double a[9] = {-0.04,       1e4 * y[2], 1e4 * y[1], 0.04, -1e4 * y[2] - 6e7 * y[1],
                       -1e4 * y[1], 0,          6e7 * y[1], 0};
  for (int i = 0; i < 9; ++i) A[i] = a[i];
}

const double mu = 1000;
void vdpol_f(const double* y, double* dy) {
  dy[0] = y[1];
  dy[1] = mu * (1 - y[0] * y[0]) * y[1] - y[0];
}
void vdpol_j(const double* y, double* A) {
  A[0] = 0;
  A[1] = 1;
  A[2] = -2 * mu * y[0] * y[1] - 1;
  A[3] = mu * (1 - y[0] * y[0]);
}

void hires_f(const double* y, double* dy) {
  dy[0] = -1.71 * y[0] + 0.43 * y[1] + 8.32 * y[2] + 0.0007;
  dy[1] = 1.71 * y[0] - 8.75 * y[1];
  dy[2] = -10.03 * y[2] + 0.43 * y[3] + 0.035 * y[4];
  dy[3] = 8.32 * y[1] + 1.71 * y[2] - 1.12 * y[3];
  dy[4] = -1.745 * y[4] + 0.43 * y[5] + 0.43 * y[6];
  dy[5] = -280 * y[5] * y[7] + 0.69 * y[3] + 1.71 * y[4] - 0.43 * y[5] + 0.69 * y[6];
  dy[6] = 280 * y[5] * y[7] - 1.81 * y[6];
  dy[7] = -dy[6];
}
void hires_j(const double* y, double* A) {
  for (int i = 0; i < 64; ++i) A[i] = 0;
  auto a = [A](int i, int k) -> double& { return A[8 * i + k]; };
  a(0, 0) = -1.71, a(0, 1) = 0.43, a(0, 2) = 8.32;
  a(1, 0) = 1.71, a(1, 1) = -8.75;
  a(2, 2) = -10.03, a(2, 3) = 0.43, a(2, 4) = 0.035;
  a(3, 1) = 8.32, a(3, 2) = 1.71, a(3, 3) = -1.12;
  a(4, 4) = -1.745, a(4, 5) = 0.43, a(4, 6) = 0.43;
  a(5, 3) = 0.69, a(5, 4) = 1.71, a(5, 5) = -0.43 - 280 * y[7], a(5, 6) = 0.69,
       a(5, 7) = -280 * y[5];
  a(6, 5) = 280 * y[7], a(6, 6) = -1.81, a(6, 7) = 280 * y[5];
  for (int k = 0; k < 8; ++k) a(7, k) = -a(6, k);
}

void oregonator_f(const double* y, double* dy) {
  dy[0] = 77.27 * (y[1] + y[0] * (1 - 8.375e-6 * y[0] - y[1]));
  dy[1] = (y[2] - (1 + y[0]) * y[1]) / 77.27;
  dy[2] = 0.161 * (y[0] - y[2]);
}
void oregonator_j(const double* y, double* A) {
  A[0] = 77.27 * (1 - 2 * 8.375e-6 * y[0] - y[1]);
  A[1] = 77.27 * (1 - y[0]);
  A[2] = 0;
  A[3] = -y[1] / 77.27;
  A[4] = -(1 + y[0]) / 77.27;
  A[5] = 1 / 77.27;
  A[6] = 0.161;
  A[7] = 0;
  A[8] = -0.161;
}

// y' = B y with B = Q diag(lambda) Q, Q = I - 2 u u^T / 8 for u = (1, ..., 1)
// (symmetric and orthogonal, entries 3/4 and -1/4), so that B is exact in
// float and y(t) = Q diag(e^(lambda t)) Q y0.
const int linear_n = 8;
const double lambdas[linear_n] = {-1, -2, -10, -100, -1e3, -1e4, -1e5, -1e6};
double q_entry(int i, int k) { return (i == k ? 1.0 : 0.0) - 0.25; }
double b_entry(int i, int k) {
  double s = 0;
  for (int j = 0; j < linear_n; ++j) s += q_entry(i, j) * lambdas[j] * q_entry(j, k);
  return s;
}
void linear_f(const double* y, double* dy) {
  for (int i = 0; i < linear_n; ++i) {
    dy[i] = 0;
    for (int k = 0; k < linear_n; ++k) dy[i] += b_entry(i, k) * y[k];
  }
}
void linear_j(const double*, double* A) {
  for (int i = 0; i < linear_n; ++i)
    for (int k = 0; k < linear_n; ++k) A[linear_n * i + k] = b_entry(i, k);
}
std::vector<double> linear_exact(const std::vector<double>& y0, double t) {
  std::vector<double> c(linear_n, 0), y(linear_n, 0);
  for (int j = 0; j < linear_n; ++j)
    for (int k = 0; k < linear_n; ++k) c[j] += q_entry(j, k) * y0[k];
  for (int j = 0; j < linear_n; ++j) c[j] *= std::exp(lambdas[j] * t);
  for (int i = 0; i < linear_n; ++i)
    for (int j = 0; j < linear_n; ++j) y[i] += q_entry(i, j) * c[j];
  return y;
}

// The reference's tolerance, far below the float solver's.
constexpr double reference_rtol = 1e-10, reference_atol = 1e-14;

// ---- the reference: extrapolated linearly implicit Euler in double

// Dense LU with partial pivoting, row-major, in place.
bool lu_factor(std::vector<double>& a, std::vector<int>& p, int n) {
  for (int i = 0; i < n; ++i) p[i] = i;
  for (int k = 0; k < n; ++k) {
    int m = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[n * i + k]) > std::fabs(a[n * m + k])) m = i;
    if (a[n * m + k] == 0) return false;
    if (m != k) {
      for (int j = 0; j < n; ++j) std::swap(a[n * m + j], a[n * k + j]);
      std::swap(p[m], p[k]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double l = a[n * i + k] /= a[n * k + k];
      for (int j = k + 1; j < n; ++j) a[n * i + j] -= l * a[n * k + j];
    }
  }
  return true;
}
void lu_solve(const std::vector<double>& a, const std::vector<int>& p, int n, double* b) {
  std::vector<double> y(n);
  for (int i = 0; i < n; ++i) {
    y[i] = b[p[i]];
    for (int j = 0; j < i; ++j) y[i] -= a[n * i + j] * y[j];
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int j = i + 1; j < n; ++j) y[i] -= a[n * i + j] * y[j];
    y[i] /= a[n * i + i];
  }
  for (int i = 0; i < n; ++i) b[i] = y[i];
}

// The states at the given times from y0 at times[0]. A step of H from y:
// T(j, 1) is the linearly implicit Euler rule (I - hA) d = h f(y_i) with j
// sub-steps of h = H/j and A the Jacobian at the start, j = 1..6; the
// Aitken-Neville table in h gives T(6, 6) (order 6) and T(6, 5) - T(6, 6)
// as the error, held to atol + rtol |y| per component.
std::vector<std::vector<double>> reference(const system_fn& s, std::vector<double> y,
                                           const std::vector<double>& times, double rtol,
                                           double atol) {
  const int n = s.n, rows = 6;
  std::vector<std::vector<double>> out{y};
  std::vector<double> A(n * n), S(n * n), z(n), dz(n), fz(n);
  std::vector<int> p(n);
  std::vector<std::vector<double>> prev(rows, std::vector<double>(n)), cur = prev;
  double t = times[0], H = 1e-6;
  for (size_t k = 1; k < times.size(); ++k) {
    while (t < times[k]) {
      const bool last = t + H >= times[k];
      const double step = last ? times[k] - t : H;
      s.jac(y.data(), A.data());
      bool ok = true;
      for (int j = 1; j <= rows && ok; ++j) {
        const double h = step / j;
        for (int i = 0; i < n * n; ++i) S[i] = -h * A[i] + (i % (n + 1) == 0 ? 1 : 0);
        ok = lu_factor(S, p, n);
        z = y;
        for (int i = 0; i < j && ok; ++i) {
          s.f(z.data(), fz.data());
          for (int r = 0; r < n; ++r) dz[r] = h * fz[r];
          lu_solve(S, p, n, dz.data());
          for (int r = 0; r < n; ++r) z[r] += dz[r];
        }
        // Row j of the table from row j - 1 (in prev):
        //   T(j, l + 1) = T(j, l) + (T(j, l) - T(j - 1, l)) / (j / (j - l) - 1).
        cur[0] = z;
        for (int l = 1; l < j; ++l) {
          const double ratio = double(j) / (j - l) - 1;
          for (int r = 0; r < n; ++r)
            cur[l][r] = cur[l - 1][r] + (cur[l - 1][r] - prev[l - 1][r]) / ratio;
        }
        std::swap(cur, prev);
      }
      for (int r = 0; r < n && ok; ++r) ok = std::isfinite(prev[rows - 1][r]);
      double err = ok ? 0 : 1e10;
      if (ok)
        for (int r = 0; r < n; ++r)
          err = std::fmax(err, std::fabs(prev[rows - 1][r] - prev[rows - 2][r]) /
                                   (atol + rtol * std::fabs(y[r])));
      const double factor = std::fmin(4, std::fmax(0.2, 0.8 * std::pow(err, -1.0 / rows)));
      if (err <= 1) {
        y = prev[rows - 1];
        t = last ? times[k] : t + step;
        if (!last) H = step * factor;
      } else {
        H = step * factor;
      }
    }
    out.push_back(y);
  }
  return out;
}

}  // namespace

namespace {

// ---- the problems for the library: f evaluated in double and rounded

template <const system_fn& S>
void single_f(Real, vector x, int n, vector dx) {
  ode_test::evaluations += n;
  double y[linear_n] = {}, dy[linear_n] = {};
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  S.f(y, dy);
  for (int i = 0; i < n; ++i) dx[i + 1] = r(dy[i]);
}
template <const system_fn& S>
void single_j(Real, vector x, int n, matrix A) {
  ode_test::evaluations += 1LL * n * n;
  double y[linear_n] = {}, a[linear_n * linear_n] = {};
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  S.jac(y, a);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) A[i + 1][k + 1] = r(a[n * i + k]);
}

// Robertson's right-hand side evaluated in float, as a float program would.
void robertson_single(Real, vector x, int, vector dx) {
  ode_test::evaluations += 3;
  const Real a = x[1], b = x[2], c = x[3];
  dx[1] = -0.04f * a + 1e4f * b * c;
  dx[2] = 0.04f * a - 1e4f * b * c - 3e7f * b * b;
  dx[3] = 3e7f * b * b;
}

extern const system_fn robertson{3, robertson_f, robertson_j};
extern const system_fn vdpol{2, vdpol_f, vdpol_j};
extern const system_fn hires{8, hires_f, hires_j};
extern const system_fn oregonator{3, oregonator_f, oregonator_j};
extern const system_fn linear{linear_n, linear_f, linear_j};

struct stiff_problem {
  std::string name;
  const system_fn& s;
  odefun f;
  jacfun J;
  std::vector<Real> y0;
  Real t1;
  int m;             // samples, about one time unit apart
  bool limit_cycle;  // an oscillator, whose phase nothing damps
};

const stiff_problem battery[] = {
    {"Robertson over [0, 40]",
     robertson,
     single_f<robertson>,
     single_j<robertson>,
     {1, 0, 0},
     40,
     41,
     false},
    {"Robertson over [0, 40], f in float",
     robertson,
     robertson_single,
     single_j<robertson>,
     {1, 0, 0},
     40,
     41,
     false},
    {"linear, eigenvalues -1 .. -1e6, over [0, 10]",
     linear,
     single_f<linear>,
     single_j<linear>,
     {1, 2, 3, 4, 5, 6, 7, 8},
     10,
     11,
     false},
    {"Van der Pol, mu = 1000, over [0, 3000]",
     vdpol,
     single_f<vdpol>,
     single_j<vdpol>,
     {2, 0},
     3000,
     3001,
     true},
    {"HIRES over [0, 321.8122]",
     hires,
     single_f<hires>,
     single_j<hires>,
     {1, 0, 0, 0, 0, 0, 0, r(0.0057)},
     r(321.8122),
     323,
     false},
    {"Oregonator over [0, 360]",
     oregonator,
     single_f<oregonator>,
     single_j<oregonator>,
     {1, 2, 3},
     360,
     361,
     true},
};

// The reference states at the times t[1..m] of a run, computed once per
// problem and run.
const std::vector<std::vector<double>>& reference_of(const stiff_problem& p, vector t,
                                                     const std::string& run = "samples") {
  static std::map<std::string, std::vector<std::vector<double>>> cache;
  const std::string key = p.name + ", " + run;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const int m = run == "samples" ? p.m : 2;
  std::vector<double> y0(p.y0.begin(), p.y0.end()), times(m);
  for (int k = 1; k <= m; ++k) times[k - 1] = t[k];
  std::vector<std::vector<double>> ref;
  if (&p.s == &linear)
    for (double tk : times) ref.push_back(linear_exact(y0, tk));
  else
    ref = reference(p.s, y0, times, reference_rtol, reference_atol);
  return cache[key] = ref;
}

// Within this multiple of tol max(1, |y|) of the reference, or failed.
constexpr double allowed = 10;
// On a limit cycle a phase error is never damped, and the rounding of the
// state to float drifts the phase by some units of eps per unit time: on
// the slow branch of Van der Pol y2' is the difference of two terms near 1
// that agree to 1e-5, so the rounding of y2 alone moves it by parts in 1e3.
// Near a fast transition a phase shift s moves y by about s |f(y)|; the
// results are held to the reference shifted by up to this many eps t.
constexpr double phase_window = 256;

TEST(StiffBattery, MeetsTheToleranceOrSaysItFailed) {
  const int q = INT_MAX;
  for (const stiff_problem& p : battery)
    for (Real tol : {1e-3f, 1e-4f, 1e-5f})
      for (bool user : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << p.name << ", tol " << tol << (user ? ", user Jacobian" : ", differences"));
        const int n = p.s.n;
        owned<vector> x0(n), t(p.m);
        owned<matrix> X(n, p.m);
        for (int i = 1; i <= n; ++i) x0[i] = p.y0[i - 1];
        Real e = -1;
        ode_test::evaluations = 0;
        const int count =
            stiff(x0, 0, p.t1, n, p.m, tol, q, t, X, &e, p.f, user ? p.J : nullptr, nullptr);
        const auto& ref = reference_of(p, t);
        // The error of each sample relative to max(1, |y|), less what a
        // phase shift of the window moves y by on a limit cycle.
        double worst = 0;
        int worst_k = 1;
        for (int k = 1; k <= p.m; ++k) {
          const std::vector<double>& y = ref[k - 1];
          double size = 1, fy[linear_n];
          for (int i = 0; i < n; ++i) size = std::fmax(size, std::fabs(y[i]));
          p.s.f(y.data(), fy);
          const double shift = p.limit_cycle ? phase_window * epsilon() * double(t[k]) : 0;
          for (int i = 1; i <= n; ++i) {
            const double err =
                std::fmax(0, std::fabs(X[i][k] - y[i - 1]) - shift * std::fabs(fy[i - 1])) / size;
            if (err > worst) worst = err, worst_k = k;
          }
        }
        std::printf("%-44s tol %-6g %-11s count %9d, worst %5.2f tol at t = %g\n", p.name.c_str(),
                    double(tol), user ? "J" : "differences", count, worst / tol,
                    double(t[worst_k]));
        EXPECT_LT(count, q);  // every problem of the table can be integrated
        if (count < q) {
          EXPECT_LE(worst, allowed * tol) << "at t = " << t[worst_k];
          EXPECT_EQ(count, ode_test::evaluations);
        }
      }
}

}  // namespace

namespace {

// stiff0 across each whole span in one call, which it can only do by
// dividing the interval: the end state within the bound, or the budget.
TEST(StiffBattery, OneCallAcrossTheWholeSpan) {
  const Real tol = 1e-4f;
  const int q = 100000000;
  for (const stiff_problem& p : battery) {
    SCOPED_TRACE(p.name);
    const int n = p.s.n;
    owned<vector> x(n), t(2);
    for (int i = 1; i <= n; ++i) x[i] = p.y0[i - 1];
    t[1] = 0;
    t[2] = p.t1;
    const auto& ref = reference_of(p, t, "whole span");
    Real e = -1;
    const int count = stiff0(x, 0, p.t1, n, tol, q, &e, p.f, p.J, nullptr);
    EXPECT_LT(count, q);
    double size = 1, worst = 0, fy[linear_n];
    for (double v : ref[1]) size = std::fmax(size, std::fabs(v));
    p.s.f(ref[1].data(), fy);
    const double shift = p.limit_cycle ? phase_window * epsilon() * double(p.t1) : 0;
    for (int i = 1; i <= n; ++i)
      worst = std::fmax(worst, std::fabs(x[i] - ref[1][i - 1]) - shift * std::fabs(fy[i - 1]));
    EXPECT_LE(worst / size, allowed * tol);
  }
}

// The reference integrator against published values of three problems.
TEST(StiffBattery, ReferenceMatchesPublishedValues) {
  const struct {
    const system_fn& s;
    std::vector<double> y0;
    double t1;
    std::vector<double> published;
  } cases[] = {
      {robertson, {1, 0, 0}, 40, {0.7158271, 9.185535e-6, 0.2841637}},
      {hires,
       {1, 0, 0, 0, 0, 0, 0, 0.0057},
       321.8122,
       {7.371312573325668e-4, 1.442485726316185e-4, 5.888729740967575e-5, 1.175651343283149e-3,
        2.386356198831331e-3, 6.238968252742796e-3, 2.849998395185769e-3, 2.850001604814231e-3}},
      {oregonator, {1, 2, 3}, 360, {1.000814870318523, 1228.178521549917, 132.0554942846706}},
  };
  for (const auto& c : cases) {
    const auto y = reference(c.s, c.y0, {0, c.t1}, reference_rtol, reference_atol).back();
    for (int i = 0; i < c.s.n; ++i)
      EXPECT_NEAR(y[i], c.published[i], 1e-6 * std::fabs(c.published[i])) << i;
  }
}

}  // namespace
