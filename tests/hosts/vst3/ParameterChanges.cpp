/*
 * Implements the queue reads and writes and the change list. Each queue keeps its points in the
 * order they were added, and the queues sit in a deque, so pointers handed to the plug-in stay
 * valid as more queues are added.
 */
#include "tests/hosts/vst3/ParameterChanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32* sampleOffset, ParamValue* value)
{
  // mFailReads presents a queue whose points cannot be read, while getPointCount still reports
  // them.
  if (mFailReads || index < 0 || index >= (int32) mPoints.size() || !sampleOffset || !value) return kResultFalse;
  *sampleOffset = mPoints[(size_t) index].offset;
  *value = mPoints[(size_t) index].value;
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32* index)
{
  mPoints.push_back({ sampleOffset, value });
  if (index) *index = (int32) mPoints.size() - 1;
  return kResultOk;
}

ParameterChanges& ParameterChanges::Set(ParamID id, ParamValue value)
{
  // Set always appends a new queue, even for an id already present.
  mQueues.emplace_back(id);
  mQueues.back().mPoints.push_back({ 0, value });
  return *this;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
  return (index >= 0 && index < (int32) mQueues.size()) ? &mQueues[(size_t) index] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID* id, int32* index)
{
  if (!id) return nullptr;
  mQueues.emplace_back(*id);
  if (index) *index = (int32) mQueues.size() - 1;
  return &mQueues.back();
}
