/*
 * Replaces the global operator new and delete so AllocationCount() reports every allocation,
 * builds a repeatable stereo test signal, and wraps one prepared effect instance for the tests.
 * EffectHost::Set changes a parameter under the plug-in's mutex and then runs its change handler,
 * as a host would. AttachProbes must run before processing so the block routine sends trace and
 * meter values to the probe controls. Run hands buffers to ProcessReplacing in blocks, and Rms and
 * Peak measure a range of the result.
 */
#include "tests/effect/EffectTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

// ---- Allocation counter: every operator new of the program is counted.
namespace
{
// Atomic because allocations can come from the audio and editor threads at once.
std::atomic<long long> gAllocations { 0 };
}

void* operator new(std::size_t size)
{
  ++gAllocations;
  // A zero-byte request asks malloc for one byte, so the result is never null on success.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every block comes from malloc, so each delete form frees it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

long long AllocationCount()
{
  return gAllocations.load();
}

// ---- Signal

std::vector<std::vector<double>> TestSignal(int rate, int frames, double level)
{
  const double pi = 3.141592653589793;
  std::vector<std::vector<double>> s(2, std::vector<double>((size_t) frames));
  std::uint32_t seed = 0x1234567u;
  // Bursts restart every quarter second: at 48000 Hz, every 12000 frames.
  const int period = rate / 4;
  for (int i = 0; i < frames; ++i)
  {
    const double t = (double) i / rate;
    const double tb = (double) (i % period) / rate;
    const double burst = std::exp(-tb * 30.0) * std::sin(2 * pi * 60.0 * tb) +
                         0.5 * std::exp(-tb * 400.0) * std::sin(2 * pi * 1800.0 * tb);
    const double chord = 0.25 * std::sin(2 * pi * 220.0 * t) + 0.15 * std::sin(2 * pi * 330.0 * t);
    // Linear congruential step with 32-bit wraparound; read as signed and divided by 2^31, noise
    // lies in [-1, 1).
    seed = seed * 1664525u + 1013904223u;
    const double noise = (double) (std::int32_t) seed / 2147483648.0;
    s[0][(size_t) i] = level * (burst + chord);
    s[1][(size_t) i] = level * (0.8 * burst + chord + 0.02 * noise);
  }
  return s;
}

// ---- Host

EffectHost::EffectHost(double rate, int block, PlugAPI api)
{
  IPlugInstanceInfo info;
  info.mAPI = api;
  plug = std::make_unique<DravoltOrvandel>(info);
  plug->PrepareToPlay(rate, block);
}

void EffectHost::Set(int idx, double plain)
{
  // The value and its handler change together under the lock, so the audio thread never sees only
  // half of the change.
  WDL_MutexLock lock(plug->GetMutex());
  plug->GetParam(idx)->Set(plain);
  plug->OnParamChange(idx);
}

void EffectHost::SetText(int idx, const char* text)
{
  int v = 0;
  // A text the parameter does not list ends the process.
  if (!plug->GetParam(idx)->FindDisplayText(text, &v)) std::abort();
  Set(idx, v);
}

void EffectHost::AttachProbes()
{
  IGraphics* g = plug->GetEditor();
  EditorControlIndices idx;
  inTrace = new ProbeControl(plug.get());
  outTrace = new ProbeControl(plug.get());
  meter = new ProbeControl(plug.get());
  peakHold = new ProbeControl(plug.get());
  idx.mInScopeIdx = g->AttachControl(inTrace);
  idx.mOutScopeIdx = g->AttachControl(outTrace);
  idx.mGRMeterIdx = g->AttachControl(meter);
  idx.mGRPeakIdx = g->AttachControl(peakHold);
  // The plug-in sends trace and meter values to the controls at these indices.
  plug->SetEditorControlIndices(idx);
}

std::vector<std::vector<double>> EffectHost::Run(const std::vector<std::vector<double>>& inputs, int nOut, int block)
{
  const int nIn = (int) inputs.size();
  if (!plug->SetChannelConfiguration(nIn, nOut)) std::abort();
  const int frames = (int) inputs[0].size();
  std::vector<std::vector<double>> in = inputs;
  std::vector<std::vector<double>> out((size_t) nOut, std::vector<double>((size_t) frames, 0.0));
  std::vector<double*> inPtr, outPtr;
  for (auto& c : in) inPtr.push_back(c.data());
  for (auto& c : out) outPtr.push_back(c.data());
  // With block <= 0 the whole buffer goes in one call; 9600 frames in blocks of 256 give 37 full
  // calls and one of 128.
  const int step = block > 0 ? block : frames;
  for (int done = 0; done < frames; done += step)
  {
    const int n = std::min(step, frames - done);
    std::vector<double*> i2, o2;
    for (double* p : inPtr) i2.push_back(p + done);
    for (double* p : outPtr) o2.push_back(p + done);
    plug->ProcessReplacing(i2.data(), o2.data(), n);
  }
  return out;
}

double Rms(const std::vector<double>& x, size_t first, size_t count)
{
  // SIZE_MAX means up to the end; otherwise the range is cut at x.size(), so first 9000 and count
  // 1200 on 9600 frames stop at 9600.
  const size_t end = count == SIZE_MAX ? x.size() : std::min(x.size(), first + count);
  double sum = 0.0;
  for (size_t i = first; i < end; ++i) sum += x[i] * x[i];
  // An empty range yields 0, not a division by zero.
  return end > first ? std::sqrt(sum / (double) (end - first)) : 0.0;
}

double Peak(const std::vector<double>& x, size_t first, size_t count)
{
  const size_t end = count == SIZE_MAX ? x.size() : std::min(x.size(), first + count);
  double p = 0.0;
  for (size_t i = first; i < end; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}
