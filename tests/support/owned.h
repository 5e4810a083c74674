// Arrays owned by a test: released when the holder goes out of scope, also
// when an assertion ends the test early. The same holder the library uses for
// its work arrays:
//   owned<vector> x(vec(3, "1 2 3"));   owned<matrix> A(mat(2, 2, "1 2, 3 4"), 2);
//   owned<vector> w(n);                 owned<matrix> W(m, n);   (zeroed)
#ifndef ZEMIK_TESTS_OWNED_H
#define ZEMIK_TESTS_OWNED_H

#include "internal.h"

namespace zemik_test {

using zemik::detail::owned;

}  // namespace zemik_test

#endif
