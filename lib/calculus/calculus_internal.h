// The counted loops of the quadrature routines, which tests drive near the
// largest int without making 2^31 calls.
#ifndef ZEMIK_CALCULUS_INTERNAL_H
#define ZEMIK_CALCULUS_INTERNAL_H

#include "internal.h"

namespace zemik::detail {

// midpoint's sum, in double, of f at the panel centres a + (2i - 1) h / 2
// for i = first..last. The counter is 64 bits wide, so that last = INT_MAX
// ends the loop after that panel.
double midpoint_sum(Real a, Real h, int first, int last, realfun f);

// montecarlo's sum, in double, of f over the samples first..last, each
// drawing x[1..n] from randu(a[i], b[i]) in order; the same 64-bit counter.
double sample_sum(vector a, vector b, int n, int first, int last, vector x, vecfun f);

}  // namespace zemik::detail

#endif  // ZEMIK_CALCULUS_INTERNAL_H
