// The partial differential equations and boundary-value problems, each beside
// a bare loop over plain float arrays that does the same arithmetic, which is
// the limit to compare with: Poisson's equation by over-relaxation (sweeps and
// nodes per second), the heat equation in one and two dimensions, the wave
// equation on a membrane, and Bratu's problem by bvp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "zemik.h"

using namespace zemik;

namespace {

const Real side = 3, tol = 1e-5f;
const int limit = 20000;

Real load(Real, Real) { return 2000.0f / 15000.0f; }
// Boundary values of a Laplace problem, of order 1 so that the changes of a
// converged sweep, at the level of rounding, stay well below tol.
Real harmonic(Real x, Real y) { return x * y / 9; }

void report(benchmark::State& state, int m, int n, int sweeps) {
  const double node_sweeps = static_cast<double>(m) * n * sweeps;
  state.counters["sweeps"] = sweeps;
  state.counters["nodes/s"] =
      benchmark::Counter(node_sweeps, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s/node/sweep"] = benchmark::Counter(
      node_sweeps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void run_poisson(benchmark::State& state, realfun2 f, realfun2 g) {
  const int m = static_cast<int>(state.range(0)), n = m;
  vector x = vec(m, ""), y = vec(n, "");
  matrix u = mat(m, n, "");
  Real alpha = 0;
  int sweeps = 0;
  for (auto _ : state) {
    sweeps = poisson(side, side, m, n, limit, tol, &alpha, x, y, u, f, g);
    benchmark::DoNotOptimize(u[m / 2 + 1].data());
  }
  report(state, m, n, sweeps);
  freemat(u, m);
  freevec(x);
  freevec(y);
}

// The same problem relaxed over an (m+2) x (n+2) float array whose border
// holds the boundary values: no handles, no boundary tests, no calls. The
// update is the library's, term for term, so the difference is overhead.
struct bare_grid {
  int m, n, stride;
  std::vector<float> u;
  bare_grid(int m_, int n_) : m(m_), n(n_), stride(n_ + 2), u((m_ + 2) * (n_ + 2), 0.0f) {}
  float& at(int i, int j) { return u[i * stride + j]; }
};

float bare_alpha(float dx2, float dy2, int m, int n) {
  const float pi = 3.1415927f, gamma = dx2 / dy2;
  const float rho = (static_cast<float>(std::cos(double(pi / m))) +
                     gamma * static_cast<float>(std::cos(double(pi / n)))) /
                    (1 + gamma);
  return 2 / (1 + static_cast<float>(std::sqrt(double(1 - rho * rho))));
}

// With division = false the update multiplies by the reciprocal weights
// dy2/c and dx2/c instead: a different rounding, but the fastest form of
// the sweep, to show what the division in the update costs.
int bare_sor(bare_grid& G, float source, float tolerance, int q, bool division) {
  const float dx = side / (G.m + 1), dy = side / (G.n + 1);
  const float dx2 = dx * dx, dy2 = dy * dy, c = 2 * (dx2 + dy2);
  const float alpha = bare_alpha(dx2, dy2, G.m, G.n);
  const float shift = alpha * dx2 * dy2 * source / c;
  const float wx = dy2 / c, wy = dx2 / c;
  int k = 0;
  float d;
  do {
    d = 0;
    for (int i = 1; i <= G.m; ++i) {
      float* up = &G.at(i - 1, 0);
      float* row = &G.at(i, 0);
      float* down = &G.at(i + 1, 0);
      for (int j = 1; j <= G.n; ++j) {
        const float mean =
            division ? (dy2 * (up[j] + down[j]) + dx2 * (row[j - 1] + row[j + 1])) / c
                     : wx * (up[j] + down[j]) + wy * (row[j - 1] + row[j + 1]);
        const float delta = alpha * (mean - row[j]) - shift;
        row[j] += delta;
        d = std::fmax(d, std::fabs(delta));
      }
    }
    ++k;
  } while (!(d < tolerance) && k < q);
  return k;
}

void run_bare(benchmark::State& state, float source, realfun2 g, bool division = true) {
  const int m = static_cast<int>(state.range(0)), n = m;
  int sweeps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bare_grid G(m, n);
    const float dx = side / (m + 1), dy = side / (n + 1);
    if (g != nullptr) {
      for (int i = 0; i <= m + 1; ++i) {
        G.at(i, 0) = g(i * dx, 0);
        G.at(i, n + 1) = g(i * dx, side);
      }
      for (int j = 0; j <= n + 1; ++j) {
        G.at(0, j) = g(0, j * dy);
        G.at(m + 1, j) = g(side, j * dy);
      }
    }
    state.ResumeTiming();
    sweeps = bare_sor(G, source, tol, limit, division);
    benchmark::DoNotOptimize(G.u.data());
  }
  report(state, m, n, sweeps);
}

void BM_poisson_plate(benchmark::State& state) { run_poisson(state, load, nullptr); }
// The plate's source as a lambda capturing the load, and as a function
// object holding it: the same sweeps, the call through a reference to a
// callable beside the plain function's.
void BM_poisson_plate_lambda(benchmark::State& state) {
  const Real pressure = 2000.0f / 15000.0f;
  run_poisson(state, [pressure](Real, Real) { return pressure; }, nullptr);
}
struct load_object {
  Real pressure;
  Real operator()(Real, Real) const { return pressure; }
};
void BM_poisson_plate_object(benchmark::State& state) {
  load_object f{2000.0f / 15000.0f};
  run_poisson(state, f, nullptr);
}
void BM_bare_sor_plate(benchmark::State& state) { run_bare(state, load(0, 0), nullptr); }
void BM_bare_sor_plate_reciprocal(benchmark::State& state) {
  run_bare(state, load(0, 0), nullptr, false);
}
void BM_poisson_laplace(benchmark::State& state) { run_poisson(state, nullptr, harmonic); }
void BM_bare_sor_laplace(benchmark::State& state) { run_bare(state, 0, harmonic); }

#define GRIDS Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_poisson_plate)->GRIDS;
BENCHMARK(BM_poisson_plate_lambda)->GRIDS;
BENCHMARK(BM_poisson_plate_object)->GRIDS;
BENCHMARK(BM_bare_sor_plate)->GRIDS;
BENCHMARK(BM_bare_sor_plate_reciprocal)->GRIDS;
// Not 1000 x 1000: with boundary values of order 1 and alpha near 2, the
// rounding noise of single precision keeps the largest change above tol.
BENCHMARK(BM_poisson_laplace)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_sor_laplace)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------ heat and wave

// Points times steps per second.
void report_steps(benchmark::State& state, double points, double steps) {
  state.counters["s/point/step"] = benchmark::Counter(
      points * steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Real bump(Real x) { return x * (1 - x); }
Real bump2(Real x, Real y) { return x * (1 - x) * y * (1 - y); }

void BM_heat1(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = n;
  vector t = vec(m + 1, ""), x = vec(n, "");
  matrix U = mat(m + 1, n, "");
  for (auto _ : state) {
    heat1(0.1f, 1, m, n, 1, 0, 0, t, x, U, bump, nullptr);
    benchmark::DoNotOptimize(U[m + 1].data());
  }
  report_steps(state, n, m);
  freemat(U, m + 1);
  freevec(t);
  freevec(x);
}

// Crank-Nicolson with zero ends over a plain (m+1) x n array: the factors
// once, then per step the right side, the forward and the back pass.
void BM_bare_heat1(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = n;
  std::vector<float> U(static_cast<size_t>(m + 1) * n), w(n), l(n), r(n);
  const float dt = 0.1f / m, dx = 1.0f / (n + 1), lambda = dt / (dx * dx);
  const float centre = 2 * (1 - lambda);
  for (auto _ : state) {
    w[0] = 2 * (1 + lambda);
    for (int i = 1; i < n; ++i) {
      l[i - 1] = -lambda / w[i - 1];
      w[i] = 2 * (1 + lambda) + lambda * l[i - 1];
    }
    for (int j = 0; j < n; ++j) U[j] = bump((j + 1) * dx);
    for (int k = 0; k < m; ++k) {
      const float* u = &U[static_cast<size_t>(k) * n];
      float* v = &U[static_cast<size_t>(k + 1) * n];
      r[0] = centre * u[0] + lambda * u[1];
      for (int j = 1; j < n - 1; ++j) r[j] = lambda * u[j - 1] + centre * u[j] + lambda * u[j + 1];
      r[n - 1] = lambda * u[n - 2] + centre * u[n - 1];
      r[0] = r[0] / w[0];
      for (int j = 1; j < n; ++j) r[j] = (r[j] + lambda * r[j - 1]) / w[j];
      v[n - 1] = r[n - 1];
      for (int j = n - 2; j >= 0; --j) v[j] = r[j] - l[j] * v[j + 1];
    }
    benchmark::DoNotOptimize(U.data());
  }
  report_steps(state, n, m);
}

void BM_heat2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), p = n, m = 100;
  vector x = vec(n, ""), y = vec(p, "");
  matrix U = mat(n, p, "");
  for (auto _ : state) {
    heat2(0.01f, 1, 1, m, n, p, 1, x, y, U, bump2, nullptr);
    benchmark::DoNotOptimize(U[n / 2].data());
  }
  report_steps(state, double(n) * p, m);
  freemat(U, n);
  freevec(x);
  freevec(y);
}

// Alternating directions with zero edges over plain row-major arrays: the
// rows solved one after the other, the columns all together row by row.
void BM_bare_heat2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), p = n, m = 100;
  const size_t np = static_cast<size_t>(n) * p;
  std::vector<float> U(np), W(np), r(p), w(n), l(n);
  const float dt = 0.01f / m, h = 1.0f / (n + 1), lam = dt / 2 / (h * h), c = 1 - 2 * lam;
  for (auto _ : state) {
    w[0] = 1 + 2 * lam;
    for (int i = 1; i < n; ++i) {
      l[i - 1] = -lam / w[i - 1];
      w[i] = 1 + 2 * lam + lam * l[i - 1];
    }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < p; ++j) U[i * p + j] = bump2((i + 1) * h, (j + 1) * h);
    for (int s = 0; s < m; ++s) {
      for (int i = 0; i < n; ++i) {
        const float* up = i > 0 ? &U[(i - 1) * p] : nullptr;
        const float* ui = &U[i * p];
        const float* un = i < n - 1 ? &U[(i + 1) * p] : nullptr;
        for (int j = 0; j < p; ++j)
          r[j] = (up ? lam * up[j] : 0) + c * ui[j] + (un ? lam * un[j] : 0);
        r[0] = r[0] / w[0];
        for (int j = 1; j < p; ++j) r[j] = (r[j] + lam * r[j - 1]) / w[j];
        float* wi = &W[i * p];
        wi[p - 1] = r[p - 1];
        for (int j = p - 2; j >= 0; --j) wi[j] = r[j] - l[j] * wi[j + 1];
      }
      for (int i = 0; i < n; ++i) {
        const float* wi = &W[i * p];
        float* ui = &U[i * p];
        ui[0] = c * wi[0] + lam * wi[1];
        for (int j = 1; j < p - 1; ++j) ui[j] = lam * wi[j - 1] + c * wi[j] + lam * wi[j + 1];
        ui[p - 1] = lam * wi[p - 2] + c * wi[p - 1];
      }
      for (int j = 0; j < p; ++j) U[j] = U[j] / w[0];
      for (int i = 1; i < n; ++i)
        for (int j = 0; j < p; ++j) U[i * p + j] = (U[i * p + j] + lam * U[(i - 1) * p + j]) / w[i];
      for (int i = n - 2; i >= 0; --i)
        for (int j = 0; j < p; ++j) U[i * p + j] = U[i * p + j] - l[i] * U[(i + 1) * p + j];
    }
    benchmark::DoNotOptimize(U.data());
  }
  report_steps(state, double(n) * p, m);
}

void BM_wave2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), p = n, m = 1000;
  vector x = vec(n, ""), y = vec(p, "");
  matrix U = mat(n, p, "");
  const Real T = 0.5f / (n + 1) * m;  // r_x = r_y = 1/4
  for (auto _ : state) {
    wave2(T, 1, 1, m, n, p, 1, x, y, U, bump2, nullptr);
    benchmark::DoNotOptimize(U[n / 2].data());
  }
  report_steps(state, double(n) * p, m);
  freemat(U, n);
  freevec(x);
  freevec(y);
}

// The three-level update over padded plain arrays, the levels rotated.
void BM_bare_wave2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), p = n, m = 1000, s = p + 2;
  const size_t size = static_cast<size_t>(n + 2) * s;
  std::vector<float> A(size), B(size), C(size);
  const float r = 0.25f, c = 2 * (1 - r - r), h = 1.0f / (n + 1);
  for (auto _ : state) {
    std::fill(A.begin(), A.end(), 0.0f);
    std::fill(B.begin(), B.end(), 0.0f);
    std::fill(C.begin(), C.end(), 0.0f);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= p; ++j) A[i * s + j] = bump2(i * h, j * h);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= p; ++j)
        B[i * s + j] = (r * (A[(i - 1) * s + j] + A[(i + 1) * s + j]) + c * A[i * s + j] +
                        r * (A[i * s + j - 1] + A[i * s + j + 1])) / 2;
    float *prev = A.data(), *cur = B.data(), *next = C.data();
    for (int k = 1; k < m; ++k) {
      for (int i = 1; i <= n; ++i) {
        const float* north = cur + (i - 1) * s;
        const float* here = cur + i * s;
        const float* south = cur + (i + 1) * s;
        const float* old = prev + i * s;
        float* out = next + i * s;
        for (int j = 1; j <= p; ++j)
          out[j] = r * (north[j] + south[j]) + c * here[j] + r * (here[j - 1] + here[j + 1]) - old[j];
      }
      std::swap(prev, cur);
      std::swap(cur, next);
    }
    benchmark::DoNotOptimize(cur);
  }
  report_steps(state, double(n) * p, m);
}

BENCHMARK(BM_heat1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_heat1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_heat2)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_heat2)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wave2)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_wave2)->Arg(512)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ bvp

Real bratu(Real, Real u, Real) { return -std::exp(u); }

void BM_bvp_bratu(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vector x = vec(n + 2, ""), u = vec(n + 2, "");
  Real e = 0;
  int iterations = 0;
  for (auto _ : state) {
    iterations = bvp(0, 1, 0, 0, 1e-5f, n, 50, x, u, &e, bratu);
    benchmark::DoNotOptimize(u[n / 2 + 1]);
  }
  state.counters["iterations"] = iterations;
  freevec(x);
  freevec(u);
}
BENCHMARK(BM_bvp_bratu)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

// Quick run: /(20|200)$
BENCHMARK_MAIN();
