/*
 * Builds audio and event buses. The audio form counts the arrangement's speakers, so kStereo (0x3)
 * gives 2 channels. The event form takes its count as given and keeps an empty arrangement. Either
 * form starts active only when kDefaultActive is set.
 */
#include "platform/vst3/Bus.h"

#include <cstring>

#include "platform/vst3/VstString.h"

namespace Steinberg
{
namespace Vst
{
Bus::Bus(const char8* name, BusType busType, int32 flags, SpeakerArrangement arr)
  : mMediaType(kAudio), mBusType(busType), mFlags(flags), mArrangement(arr),
    mChannelCount(SpeakerArr::getChannelCount(arr)), mActive((flags & BusInfo::kDefaultActive) != 0)
{
  Utf8ToString16(mName, 128, name);
}

Bus::Bus(const char8* name, BusType busType, int32 flags, int32 channelCount)
  : mMediaType(kEvent), mBusType(busType), mFlags(flags), mChannelCount(channelCount),
    mActive((flags & BusInfo::kDefaultActive) != 0)
{
  Utf8ToString16(mName, 128, name);
}

void Bus::getInfo(BusDirection dir, BusInfo* info) const
{
  info->mediaType = mMediaType;
  info->direction = dir;
  info->channelCount = mChannelCount;
  // Copies every byte of the name array, terminator included.
  std::memcpy(info->name, mName, sizeof(mName));
  info->busType = mBusType;
  info->flags = (uint32) mFlags;
}
}  // namespace Vst
}  // namespace Steinberg
