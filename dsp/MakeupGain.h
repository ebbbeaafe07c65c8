#pragma once
// Make-up gain shared by the compressing models.
#include <cmath>

namespace MakeupGain {

constexpr double kDbToLog = 0.1151292546497; // ln(10) / 20: exp(kDbToLog * dB) is linear

// Linear factor from m = sqrt(x) (T - T / R) t k dB, limited to 30 dB, where
// x is the ratio position, R the ratio, t the threshold depth and T = -60 t.
inline double Factor(double ratioPosition, double ratio, double thresholdDepth, double k)
{
  const double thresholdDb = -60.0 * thresholdDepth;
  double m = std::sqrt(ratioPosition) * (thresholdDb - thresholdDb / ratio) * thresholdDepth * k;
  if (m < -30.0)
    m = -30.0;
  return std::exp(std::fabs(m) * kDbToLog);
}

} // namespace MakeupGain
