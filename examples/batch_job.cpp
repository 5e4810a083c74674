// A batch run that meets bad input with nobody at the console.
//
// Each job gives a rod's two end temperatures and the number of nodes inside
// it. The steady temperatures at the nodes solve -T[i-1] + 2 T[i] - T[i+1] = 0
// (the ends taken as known), a small linear system solved here by ludec, and
// lie on the straight line between the ends, which is printed beside them.
// One job record is damaged: it has no nodes. The program installs its own
// error handler, which logs each report on one line and lets the routine go
// on, so the damaged job is skipped and the batch ends with status 0. Without
// it the console dialogue would wait for x or c, and at the end of input end
// the run with status 1.
//   Run: batch_job < /dev/null
#include <zemik.h>

#include <cstdio>

using namespace zemik;

namespace {

erraction log_and_continue(const errreport& r) {
  std::printf("  logged: error %d in %s, argument %d\n", r.code, r.routine, r.argno);
  return errcontinue;
}

struct job {
  int nodes;          // nodes inside the rod, at most max_nodes
  Real left, right;   // the end temperatures
};

constexpr int max_nodes = 4;

}  // namespace

int main() {
  seterrhandler(log_and_continue);
  const job jobs[] = {{3, 0, 100}, {0, 20, 50}, {4, 10, 60}};
  matrix A = mat(max_nodes, max_nodes, "");
  vector b = vec(max_nodes, ""), T = vec(max_nodes, "");
  int solved = 0;
  for (const job& j : jobs) {
    const int n = j.nodes;
    std::printf("Rod with %d nodes, ends at %g and %g:\n", n, double(j.left), double(j.right));
    for (int i = 1; i <= n; ++i) {
      zerovec(A[i], max_nodes);
      A[i][i] = 2;
      if (i > 1) A[i][i - 1] = -1;
      if (i < n) A[i][i + 1] = -1;
      b[i] = (i == 1 ? j.left : 0) + (i == n ? j.right : 0);
    }
    if (ludec(A, b, n, T) != 1) {
      std::printf("  not solved\n");
      continue;
    }
    for (int i = 1; i <= n; ++i) {
      const double line = j.left + (j.right - j.left) * i / (n + 1);
      std::printf("  node %d: %g (straight line: %g)\n", i, double(T[i]), line);
    }
    ++solved;
  }
  std::printf("%d of %d jobs solved.\n", solved, int(sizeof jobs / sizeof jobs[0]));
  freemat(A, max_nodes);
  freevec(b);
  freevec(T);
  return 0;
}
