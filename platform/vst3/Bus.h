#pragma once
// One bus of a component: name, kind, flags, channels and whether the host
// has it active. A bus starts active when it is flagged default-active.
#include "platform/vst3/IAudioProcessor.h"

namespace Steinberg
{
namespace Vst
{
class Bus
{
public:
  // Audio bus: its channels are the speakers of the arrangement.
  Bus(const char8* name, BusType busType, int32 flags, SpeakerArrangement arr);
  // Event bus with a channel count.
  Bus(const char8* name, BusType busType, int32 flags, int32 channelCount);

  MediaType getMediaType() const { return mMediaType; }
  BusType getBusType() const { return mBusType; }
  int32 getFlags() const { return mFlags; }
  SpeakerArrangement getArrangement() const { return mArrangement; }
  int32 getChannelCount() const { return mChannelCount; }
  const char16* getName() const { return mName; }
  bool isActive() const { return mActive; }
  void setActive(bool active) { mActive = active; }

  void getInfo(BusDirection dir, BusInfo* info) const;

private:
  String128 mName {};
  MediaType mMediaType = kAudio;
  BusType mBusType = kMain;
  int32 mFlags = 0;
  SpeakerArrangement mArrangement = SpeakerArr::kEmpty;
  int32 mChannelCount = 0;
  bool mActive = false;
};
}  // namespace Vst
}  // namespace Steinberg
