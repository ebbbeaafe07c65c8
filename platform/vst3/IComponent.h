#pragma once
// The processing component: buses, activation and its own state.
// Reference parameters are pointers at the binary level and are declared as
// such, so a null from a host can be checked.
#include <cstddef>
#include "platform/vst3/IBStream.h"
#include "platform/vst3/IPluginBase.h"

namespace Steinberg
{
namespace Vst
{
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;

enum MediaTypes
{
  kAudio = 0,
  kEvent = 1,
};

enum BusDirections
{
  kInput = 0,
  kOutput = 1,
};

enum BusTypes
{
  kMain = 0,
  kAux = 1,  // after every main bus
};

enum IoModes
{
  kSimple = 0,
  kAdvanced = 1,
  kOfflineProcessing = 2,
};

struct BusInfo
{
  enum BusFlags
  {
    kDefaultActive = 1 << 0,
  };

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo
{
  MediaType mediaType;
  int32 busIndex;
  int32 channel;  // -1: all channels
};

class IComponent : public IPluginBase
{
public:
  virtual tresult PLUGIN_API getControllerClassId(TUID classId) = 0;
  virtual tresult PLUGIN_API setIoMode(IoMode mode) = 0;
  virtual int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) = 0;
  virtual tresult PLUGIN_API getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
  virtual tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult PLUGIN_API setActive(TBool state) = 0;
  virtual tresult PLUGIN_API setState(IBStream* state) = 0;
  virtual tresult PLUGIN_API getState(IBStream* state) = 0;

  static constexpr Uid iid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

static_assert(sizeof(IComponent) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4 && offsetof(BusInfo, busType) == 268, "BusInfo");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo");
}  // namespace Vst
}  // namespace Steinberg
