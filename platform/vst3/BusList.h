#pragma once
// The buses of one media type and direction, in index order; owns them.
#include <memory>
#include <vector>

#include "platform/vst3/Bus.h"

namespace Steinberg
{
namespace Vst
{
class BusList
{
public:
  BusList(MediaType type, BusDirection dir) : mType(type), mDirection(dir) {}

  MediaType getType() const { return mType; }
  BusDirection getDirection() const { return mDirection; }
  int32 getCount() const { return (int32) mBuses.size(); }
  // Null for an index outside the list.
  Bus* get(int32 index) const
  {
    return (index >= 0 && index < getCount()) ? mBuses[(size_t) index].get() : nullptr;
  }
  // Takes ownership; returns the bus.
  Bus* add(Bus* bus);
  // Puts bus in place of the one at index (deleted); false when there is none.
  bool replace(int32 index, Bus* bus);
  void clear() { mBuses.clear(); }

private:
  MediaType mType;
  BusDirection mDirection;
  std::vector<std::unique_ptr<Bus>> mBuses;
};
}  // namespace Vst
}  // namespace Steinberg
