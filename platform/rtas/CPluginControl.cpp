/*
 * Stores a control's identity and maps fractions 0..1 linearly onto the whole signed 32-bit range
 * and back.
 */
#include "platform/rtas/CPluginControl.h"

#include <cmath>

namespace
{
constexpr double kSpan = 4294967295.0;  // 2^32 - 1 steps from INT32_MIN to INT32_MAX
}

CPluginControl::CPluginControl(OSType id, const char* name, bool automatable)
  : mID(id), mName(name ? name : ""), mAutomatable(automatable)
{
}

int32_t CPluginControl::FractionToControl(double fraction)
{
  // Written as !(fraction > 0.0) so NaN also becomes 0.
  if (!(fraction > 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  // Computed in 64 bits; example: 0 gives INT32_MIN, 1 gives INT32_MAX, 0.5 rounds 2147483647.5 to
  // 2147483648, giving 0.
  const int64_t offset = (int64_t) std::llround(fraction * kSpan);
  return (int32_t) (offset + INT32_MIN);
}

double CPluginControl::ControlToFraction(int32_t value)
{
  return ((double) value - (double) INT32_MIN) / kSpan;
}
