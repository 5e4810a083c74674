// Gauss-Legendre quadrature with 1 to 10 points.
#include "internal.h"

namespace zemik {

namespace {

// The n-point rule on [-1, 1] is symmetric: a centre node 0 when n is odd,
// and pairs of nodes +x, -x with a common weight. The nodes are the zeros of
// the Legendre polynomial P_n and the weights 2 / ((1 - x^2) P_n'(x)^2); both
// were found by Newton's method in 40-digit arithmetic, and the literals keep
// 21 digits so that each is rounded correctly to a Real. The pairs run from
// the centre outwards, the order in which the terms are summed.
struct rule {
  Real centre_weight;  // 0 when n is even: no centre node
  Real node[5];        // the positive node of each pair
  Real weight[5];
};

constexpr rule rules[10] = {
    // n = 1
    {2.0f, {}, {}},
    // n = 2
    {0.0f, {0.577350269189625764509f}, {1.0f}},
    // n = 3
    {0.888888888888888888889f, {0.774596669241483377036f}, {0.555555555555555555556f}},
    // n = 4
    {0.0f,
     {0.339981043584856264803f, 0.861136311594052575224f},
     {0.652145154862546142627f, 0.347854845137453857373f}},
    // n = 5
    {0.568888888888888888889f,
     {0.538469310105683091036f, 0.906179845938663992798f},
     {0.478628670499366468041f, 0.236926885056189087514f}},
    // n = 6
    {0.0f,
     {0.238619186083196908631f, 0.661209386466264513661f, 0.932469514203152027812f},
     {0.46791393457269104739f, 0.36076157304813860757f, 0.17132449237917034504f}},
    // n = 7
    {0.417959183673469387755f,
     {0.405845151377397166907f, 0.741531185599394439864f, 0.949107912342758524526f},
     {0.38183005050511894495f, 0.279705391489276667901f, 0.129484966168869693271f}},
    // n = 8
    {0.0f,
     {0.183434642495649804939f, 0.525532409916328985818f, 0.796666477413626739592f,
      0.960289856497536231684f},
     {0.362683783378361982965f, 0.313706645877887287338f, 0.222381034453374470544f,
      0.101228536290376259153f}},
    // n = 9
    {0.330239355001259763165f,
     {0.324253423403808929039f, 0.613371432700590397309f, 0.836031107326635794299f,
      0.968160239507626089836f},
     {0.312347077040002840069f, 0.260610696402935462319f, 0.180648160694857404058f,
      0.0812743883615744119719f}},
    // n = 10
    {0.0f,
     {0.148874338981631210885f, 0.433395394129247190799f, 0.679409568299024406234f,
      0.865063366688984510732f, 0.973906528517171720078f},
     {0.295524224714752870174f, 0.269266719309996355091f, 0.219086362515982043996f,
      0.149451349150580593146f, 0.0666713443086881375936f}},
};

}  // namespace

Real gausquad(Real a, Real b, int n, realfun f) {
  // Without a rule for n there is no estimate; the table is a constant, so
  // nothing is allocated.
  if (detail::report_first("gausquad", {{n < 1 || n > 10, 4, n}})) return 0;
  const rule& g = rules[n - 1];
  // The affine map of [-1, 1] onto [a, b]: x -> r x + c.
  const Real r = (b - a) / 2;
  const Real c = (b + a) / 2;
  Real s = 0;
  if (n % 2 != 0) s = s + g.centre_weight * f(r * 0 + c);
  for (int p = 0; p < n / 2; ++p) {
    s = s + g.weight[p] * f(r * g.node[p] + c);
    s = s + g.weight[p] * f(r * -g.node[p] + c);
  }
  return s * r;
}

}  // namespace zemik
