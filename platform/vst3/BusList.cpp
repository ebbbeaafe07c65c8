/*
 * Stores and replaces owned buses; a null bus is never stored.
 */
#include "platform/vst3/BusList.h"

namespace Steinberg
{
namespace Vst
{
Bus* BusList::add(Bus* bus)
{
  if (bus) mBuses.emplace_back(bus);
  return bus;
}

bool BusList::replace(int32 index, Bus* bus)
{
  // Ownership is taken before the checks, so a rejected bus is deleted too.
  std::unique_ptr<Bus> owned(bus);
  if (!bus || index < 0 || index >= getCount()) return false;
  mBuses[(size_t) index] = std::move(owned);
  return true;
}
}  // namespace Vst
}  // namespace Steinberg
