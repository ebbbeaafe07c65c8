/*
 * Every answer these objects give comes from a public field that a test sets before the call.
 * Every call they take lands in a public vector that a test reads afterwards. Only the automation
 * delegate guards its vector with a lock; the controller's latency list and the view container's
 * lines are plain vectors. The transport node does not own the transport it points to.
 */
#pragma once
// What a test host hands an AAX instance: a scripted controller, a
// recording automation, a scripted transport with its node, and a recording
// view container. Each records its calls as lines.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/aax/AAX_IAutomationDelegate.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/AAX_IViewContainer.h"

namespace aaxhost
{
class ScriptedController : public AAX_IController
{
public:
  // These getters write through the pointer with no check, so callers must pass a valid one; only
  // the transport's Put checks for null.
  AAX_Result GetSampleRate(float* rate) const override
  {
    *rate = mRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(int32_t* format) const override
  {
    *format = mInputStem;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(int32_t* format) const override
  {
    *format = mOutputStem;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    // Every report is appended, repeats included, so a test can check both how many reports came
    // and in what order.
    mLatencies.push_back(samples);
    return AAX_SUCCESS;
  }

  float mRate = 48000.0f;
  int32_t mInputStem = 0x00010002, mOutputStem = 0x00010002;
  std::vector<int32_t> mLatencies;
};

class RecordingAutomation : public AAX_IAutomationDelegate
{
public:
  AAX_Result PostTouchRequest(AAX_CParamID id) override { return Add(std::string("touch ") + id); }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override
  {
    char v[32];
    // %.6g keeps six significant digits with a leading space, so 0.5 gives "set 7 0.5"; tests
    // match these lines by prefix rather than by full text.
    std::snprintf(v, sizeof(v), " %.6g", normalized);
    return Add(std::string("set ") + id + v);
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override { return Add(std::string("release ") + id); }

  std::vector<std::string> mCalls;

private:
  // The host takes requests from any thread.
  AAX_Result Add(const std::string& line)
  {
    // Only the push is guarded; a test should read mCalls after the calls have stopped.
    std::lock_guard<std::mutex> lock(mLock);
    mCalls.push_back(line);
    return AAX_SUCCESS;
  }
  std::mutex mLock;
};

class ScriptedTransport : public AAX_ITransport
{
public:
  AAX_Result GetCurrentTempo(double* bpm) const override { return Put(bpm, mTempo); }
  AAX_Result IsTransportPlaying(bool* playing) const override { return Put(playing, mPlaying); }
  AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override
  {
    // Only the last Put's result is returned, so a null numerator with a valid denominator still
    // reports success.
    Put(numerator, mNumerator);
    return Put(denominator, mDenominator);
  }
  AAX_Result GetCurrentTickPosition(int64_t* ticks) const override { return Put(ticks, mTicks); }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const override { return Put(sample, mSample); }
  AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTick, int64_t* endTick) const override
  {
    Put(looping, mLooping);
    Put(startTick, mLoopStart);
    // As with the meter, the result is that of endTick alone.
    return Put(endTick, mLoopEnd);
  }

  double mTempo = 120.0;
  bool mPlaying = false, mLooping = false;
  int32_t mNumerator = 4, mDenominator = 4;
  int64_t mTicks = 0, mSample = 0, mLoopStart = 0, mLoopEnd = 0;

private:
  template <class T>
  static AAX_Result Put(T* out, T value)
  {
    // A null target leaves nothing written and gives AAX_ERROR_NULL_OBJECT.
    if (!out) return AAX_ERROR_NULL_OBJECT;
    *out = value;
    return AAX_SUCCESS;
  }
};

class TransportNode : public AAX_IMIDINode
{
public:
  // This is null until a test assigns a transport.
  AAX_ITransport* GetTransport() override { return mTransport; }
  AAX_ITransport* mTransport = nullptr;
};

class RecordingViewContainer : public AAX_IViewContainer
{
public:
  void* GetPtr() override { return mWindow; }
  AAX_Result SetViewSize(const AAX_Point& size) override
  {
    char line[64];
    // The vertical size is printed first; a 300-high, 400-wide view gives "size 300 400".
    std::snprintf(line, sizeof(line), "size %g %g", size.vert, size.horz);
    mCalls.push_back(line);
    return AAX_SUCCESS;
  }
  AAX_Result GetModifiers(uint32_t* modifiers) override
  {
    *modifiers = mModifiers;
    return AAX_SUCCESS;
  }
  AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) override
  {
    // The modifiers are written in decimal, so a test compares them against std::to_string of the
    // expected mask.
    mCalls.push_back(std::string("mousedown ") + id + " " + std::to_string(modifiers));
    return mMouseDownAnswer;
  }

  void* mWindow = nullptr;
  uint32_t mModifiers = 0;
  AAX_Result mMouseDownAnswer = 1;  // the host leaves clicks to the plug-in
  std::vector<std::string> mCalls;
};
}  // namespace aaxhost
