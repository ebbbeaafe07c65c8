/*
 * ParamValueQueue holds one parameter's points in the order they were added; ParameterChanges owns
 * those queues and hands them out by index. Both take their reference counting from HostObject.
 * Tests reach into mQueues and mPoints directly to build queues no well-behaved host would send.
 */
#pragma once
// The parameter queues the host hands to a processing call.
#include <deque>
#include <vector>

#include "platform/vst3/IParameterChanges.h"
#include "tests/hosts/vst3/HostObject.h"

class ParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
  explicit ParamValueQueue(Steinberg::Vst::ParamID id) : mId(id) {}

  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
  // Counts the stored points, whether or not mFailReads makes them unreadable.
  Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) mPoints.size(); }
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32* sampleOffset,
                                         Steinberg::Vst::ParamValue* value) override;
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32* index) override;

  // Offsets are neither checked nor sorted, so a test can add points in any order.
  struct Point
  {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };
  Steinberg::Vst::ParamID mId;
  std::vector<Point> mPoints;
  bool mFailReads = false;  // getPoint answers kResultFalse
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
  // A queue for id with one point at offset 0.
  ParameterChanges& Set(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

  Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) mQueues.size(); }
  // An index outside the stored queues returns null.
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID* id,
                                                                Steinberg::int32* index) override;

  std::deque<ParamValueQueue> mQueues;  // queues never move
};
