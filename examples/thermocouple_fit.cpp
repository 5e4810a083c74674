// Calibration curve of a type K thermocouple: the least-squares quadratic
// through its thermoelectric voltage from 0 to 1000 degrees Celsius, found
// by polyfit (orthogonal polynomials, single precision) and shown beside the
// same quadratic from the normal equations solved in double here.
//
// The voltages are those of the standard reference table for type K
// thermocouples (reference junction at 0 degrees C), NIST Monograph 175
// (1993), every 100 degrees.
//
// Run: thermocouple_fit (each table is followed by the Save, Append, Print,
// eXit menu; Enter goes on).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

namespace {

const int n = 11;  // points
const int m = 2;   // degree of the fit

// The quadratic c0 + c1 t + c2 t^2 minimising the sum of squares, from the
// normal equations (sum t^(i+j)) c = (sum t^i E), solved by Gaussian
// elimination in double.
void normal_equations(const double* t, const double* e, double* c) {
  double N[3][4] = {};
  for (int k = 0; k < n; ++k) {
    const double p[3] = {1, t[k], t[k] * t[k]};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) N[i][j] += p[i] * p[j];
      N[i][3] += p[i] * e[k];
    }
  }
  for (int i = 0; i < 3; ++i)
    for (int r = i + 1; r < 3; ++r) {
      const double f = N[r][i] / N[i][i];
      for (int j = i; j < 4; ++j) N[r][j] -= f * N[i][j];
    }
  for (int i = 2; i >= 0; --i) {
    double s = N[i][3];
    for (int j = i + 1; j < 3; ++j) s -= N[i][j] * c[j];
    c[i] = s / N[i][i];
  }
}

}  // namespace

int main() {
  // Temperature in degrees C, voltage in mV.
  const double t[n] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  const double e[n] = {0.000,  4.096,  8.138,  12.209, 16.397, 20.644,
                       24.905, 29.129, 33.275, 37.326, 41.276};
  vector T = vec(n, ""), E = vec(n, ""), w = vec(n, "");
  for (int k = 1; k <= n; ++k) {
    T[k] = static_cast<Real>(t[k - 1]);
    E[k] = static_cast<Real>(e[k - 1]);
    w[k] = 1;
  }
  matrix P = mat(3, m + 1, "");
  double c[3];
  normal_equations(t, e, c);

  // Columns: temperature, table voltage, polyfit's curve, the double curve.
  matrix R = mat(n, 4, "");
  Real largest = 0;
  double squares = 0;  // of the fit's residuals at the table points
  for (int k = 1; k <= n; ++k) {
    const Real fit = polyfit(T[k], T, E, w, P, n, m, k == 1 ? 1 : 0);
    const double reference = c[0] + c[1] * t[k - 1] + c[2] * t[k - 1] * t[k - 1];
    R[k][1] = T[k];
    R[k][2] = E[k];
    R[k][3] = fit;
    R[k][4] = static_cast<Real>(reference);
    const double apart = static_cast<double>(fit) - reference;
    const double off = static_cast<double>(fit) - e[k - 1];
    largest = std::fmax(largest, static_cast<Real>(std::fabs(apart)));
    squares += off * off;
  }

  std::printf("\nType K thermocouple: least-squares quadratic E(T)\n");
  std::printf("Columns: T (C), table E (mV), polyfit, normal equations in double\n");
  showmat("Calibration", R, n, 4, 0);
  showval("Largest difference of the two curves (mV)", largest);
  showval("RMS deviation of the fit from the table (mV)",
          static_cast<Real>(std::sqrt(squares / n)));

  freemat(R, n);
  freemat(P, 3);
  freevec(T);
  freevec(E);
  freevec(w);
  return 0;
}
