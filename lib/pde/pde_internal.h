// Grid arithmetic shared by the Poisson, heat and wave solvers.
#ifndef ZEMIK_PDE_INTERNAL_H
#define ZEMIK_PDE_INTERNAL_H

#include "internal.h"

namespace zemik::detail {

// The spacing length / (points + 1) of a grid with that many interior
// points; points + 1 is formed in 64 bits, so that points = INT_MAX gives
// length / 2^31 and not a negative count.
inline Real grid_spacing(Real length, int points) {
  return length / static_cast<Real>(static_cast<long long>(points) + 1);
}

}  // namespace zemik::detail

#endif  // ZEMIK_PDE_INTERNAL_H
