// The R-2R ladder of a digital-to-analogue converter: a reference voltage
// feeds a chain of series resistors R, and each node of the chain has a
// resistor 2R to ground (the last one a second 2R as its termination). The
// node voltages come from the nodal equations G v = i, solved by ludec; the
// current each 2R resistor carries to ground (the current a bit switch
// would steer) is v(k) / 2R.
//
// Looking right from any node, the rest of the ladder is 2R, so each node
// sees 2R || 2R = R below its series R and every step halves the voltage:
// v(k) = Vref / 2^k and the bit currents are Vref / (2^(k+1) R), binary
// weights. The program shows both, with the condition number of G and the
// residual of the solution.
//
// Run: ./resistor_ladder (Enter, or end of input, at each menu).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  const int n = 8;            // nodes, one per bit
  const Real R = 1000;        // series resistance (ohm); the shunts are 2R
  const Real vref = 10;       // reference voltage (V)
  const Real g = 1 / R;       // conductance of R (S)

  // Kirchhoff's current law at node k: (v(k) - v(k-1)) / R + (v(k) - v(k+1)) / R
  // + v(k) / 2R = 0, with v(0) = vref; the last node has two shunts 2R.
  matrix G = mat(n, n, "");
  vector i = vec(n, "");
  for (int k = 1; k <= n; ++k) {
    G[k][k] = k < n ? 2.5f * g : 2 * g;
    if (k > 1) G[k][k - 1] = -g;
    if (k < n) G[k][k + 1] = -g;
  }
  i[1] = vref * g;  // the source, through the first series R

  vector v = vec(n, "");
  if (ludec(G, i, n, v) == 0) {
    std::printf("\nThe nodal matrix is singular.\n");
    return 1;
  }

  // Bit currents in mA: solved, and the binary weights Vref / (2^(k+1) R).
  matrix table = mat(n, 3, "");
  Real worst = 0;  // the largest relative difference
  for (int k = 1; k <= n; ++k) {
    table[k][1] = static_cast<Real>(k);
    table[k][2] = 1000 * v[k] / (2 * R);
    table[k][3] = 1000 * vref / (std::ldexp(Real(1), k + 1) * R);
    worst = std::fmax(worst, std::fabs(table[k][2] - table[k][3]) / table[k][3]);
  }

  std::printf("\nR-2R ladder, R = %g ohm, Vref = %g V\n", static_cast<double>(R),
              static_cast<double>(vref));
  std::printf("Columns: bit k, current in its 2R by ludec, Vref/(2^(k+1) R) (mA)\n");
  showmat("I", table, n, 3, 0);
  showval("Largest relative difference", worst);
  showval("Condition number of G", condnum(G, n, 0));
  showval("Residual |i - G v| (A)", residual(G, i, v, n));

  freemat(table, n);
  freevec(v);
  freevec(i);
  freemat(G, n);
  return 0;
}
