// Poisson's equation by over-relaxation: sweeps and nodes per second on the
// plate's grid and on larger ones, beside a bare five-point sweep over a
// plain float array with the same update, which is the limit to compare with.
#include <benchmark/benchmark.h>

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
void BM_bare_sor_plate(benchmark::State& state) { run_bare(state, load(0, 0), nullptr); }
void BM_bare_sor_plate_reciprocal(benchmark::State& state) {
  run_bare(state, load(0, 0), nullptr, false);
}
void BM_poisson_laplace(benchmark::State& state) { run_poisson(state, nullptr, harmonic); }
void BM_bare_sor_laplace(benchmark::State& state) { run_bare(state, 0, harmonic); }

#define GRIDS Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_poisson_plate)->GRIDS;
BENCHMARK(BM_bare_sor_plate)->GRIDS;
BENCHMARK(BM_bare_sor_plate_reciprocal)->GRIDS;
// Not 1000 x 1000: with boundary values of order 1 and alpha near 2, the
// rounding noise of single precision keeps the largest change above tol.
BENCHMARK(BM_poisson_laplace)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_sor_laplace)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

// Quick run: /(20|200)$
BENCHMARK_MAIN();
