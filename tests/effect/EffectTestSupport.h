#pragma once
// Shared pieces of the effect tests: a ready instance, parameter setting as
// a host does it, a deterministic test signal, a control that records what
// the block routine sends it, and an allocation counter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/DravoltOrvandel.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"

// Number of operator new calls in this process so far.
long long AllocationCount();

// Stereo test signal, the same on every run: decaying low bursts (drum-like
// transients) every 250 ms over a sustained two-tone chord, with a little
// noise on the right. Planar: [0] left, [1] right.
std::vector<std::vector<double>> TestSignal(int rate, int frames, double level = 0.5);

// A control that records the values the plug-in sends it.
class ProbeControl : public IControl
{
public:
  explicit ProbeControl(IPlugBase* plug, int paramIdx = -1) : IControl(plug, IRECT(0, 0, 10, 10), paramIdx) {}
  bool Draw(IGraphics*) override { return true; }
  void SetValueFromPlug(double value) override
  {
    mValues.push_back(value);
    IControl::SetValueFromPlug(value);
  }
  std::vector<double> mValues;
};

// The effect as a host has it after preparing: 48 kHz, blocks of up to 512.
struct EffectHost
{
  explicit EffectHost(double rate = 48000.0, int block = 512, PlugAPI api = kAPIStandalone);

  // A plain value (display texts allowed for texted parameters), with the
  // handler run as after a host change.
  void Set(int idx, double plain);
  void SetText(int idx, const char* text);
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }

  // Attaches probe controls at the traces', meter's and peak hold's indices.
  void AttachProbes();

  // Runs planar buffers through the effect with a configuration: inputs are
  // the connected input channels in order, outputs the connected outputs.
  std::vector<std::vector<double>> Run(const std::vector<std::vector<double>>& inputs, int nOut, int block = -1);

  std::unique_ptr<DravoltOrvandel> plug;
  ProbeControl* inTrace = nullptr;
  ProbeControl* outTrace = nullptr;
  ProbeControl* meter = nullptr;
  ProbeControl* peakHold = nullptr;
};

double Rms(const std::vector<double>& x, size_t first = 0, size_t count = SIZE_MAX);
double Peak(const std::vector<double>& x, size_t first = 0, size_t count = SIZE_MAX);
