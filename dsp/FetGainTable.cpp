#include "dsp/FetGainTable.h"

#include <cmath>
#include <cstring>

namespace {

struct Table
{
  alignas(64) double c[FetGainTable::kNodes * FetGainTable::kCoefficients];

  Table()
  {
    constexpr int K = FetGainTable::kCoefficients;
    for (int j = 0; j < FetGainTable::kNodes; ++j) {
      const long double x0 = static_cast<long double>(j) / FetGainTable::kStepsPerUnit;
      // e^(4 (x0 + t)^2) = e^y0 f(t), f = exp(p), p = 8 x0 t + 4 t^2:
      // k f_k = sum i p_i f_(k-i).
      const long double p[3] = {0.0L, 8.0L * x0, 4.0L};
      long double f[K] = {1.0L};
      for (int k = 1; k < K; ++k) {
        long double s = 0.0L;
        for (int i = 1; i <= 2 && i <= k; ++i)
          s += i * p[i] * f[k - i];
        f[k] = s / k;
      }
      // g = 2 w / (f + w) with w = e^-y0: the reciprocal series of d = f + w.
      const long double w = std::exp(-4.0L * x0 * x0);
      long double d[K];
      std::memcpy(d, f, sizeof d);
      d[0] += w;
      long double q[K];
      q[0] = 1.0L / d[0];
      for (int k = 1; k < K; ++k) {
        long double s = 0.0L;
        for (int i = 1; i <= k; ++i)
          s += d[i] * q[k - i];
        q[k] = -s / d[0];
      }
      // Powers of t = r / kStepsPerUnit.
      long double step = 1.0L;
      for (int k = 0; k < K; ++k) {
        c[j * K + k] = static_cast<double>(2.0L * w * q[k] * step);
        step /= FetGainTable::kStepsPerUnit;
      }
    }
  }
};

} // namespace

const double* FetGainTable::Coefficients()
{
  static const Table table;
  return table.c;
}

double FetGainTable::Gain(double x)
{
  const double end = kEnd * kStepsPerUnit;
  double u = x * kStepsPerUnit;
  u = u < end ? u : end;
  const double n = std::nearbyint(u);
  const double r = u - n;
  const double* c = Coefficients() + static_cast<int>(n) * kCoefficients;
  const double r2 = r * r, r4 = r2 * r2;
  const double lo = (c[3] * r + c[2]) * r2 + (c[1] * r + c[0]);
  const double hi = (c[7] * r + c[6]) * r2 + (c[5] * r + c[4]);
  return hi * r4 + lo;
}
