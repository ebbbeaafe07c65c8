// The built VST 3 module loaded and driven as a host drives it, so the
// adapter's cost counts: nanoseconds per stereo frame of process() (2-2, no
// sidechain bus, 32-bit samples, a parameter queue in every block), and the
// time to create, initialize, terminate and release a later instance.
// "vst3_bench --first-instance" prints the cost of the process's first
// instance instead: milliseconds and the peak resident memory.
#include "bench/BenchSignal.h"

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "tests/hosts/vst3/HostApplication.h"
#include "tests/hosts/vst3/ParameterChanges.h"
#include "tests/hosts/vst3/PluginModule.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// These are the IDs sent through the host's parameter queues; the benchmark touches only these
// seven.
enum : ParamID { kThreshold = 0, kRatio = 1, kAttack = 2, kRelease = 3, kModel = 4, kOversampling = 14, kDryWet = 16 };

// Class ID asked of the module's factory; Create returns false when createInstance does not
// succeed with it.
const TUID& ClassId()
{
  static const TUID cid = {(char) 0xF2, (char) 0xAE, (char) 0xE7, 0x0D, 0x00, (char) 0xDE, 0x4F, 0x4E,
                           'D', 'v', 'L', 't', 'D', 'v', 'O', 'r'};
  return cid;
}

// A function-local static, so the module is constructed on the first call and kept until the
// process ends. FirstInstance times that first call as the module load.
PluginModule& Module()
{
  static PluginModule module(ORV_VST3_MODULE_PATH);
  return module;
}

struct Instance
{
  HostApplication host;
  IPluginFactory* factory = nullptr;
  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;

  // Stops at the first failing step. Whatever was already obtained stays set, so Release after a
  // false return still undoes it.
  bool Create()
  {
    factory = Module().GetFactory();
    void* obj = nullptr;
    if (!factory || factory->createInstance(ClassId(), IComponent::iid, &obj) != kResultOk) return false;
    component = static_cast<IComponent*>(obj);
    return component->initialize(&host) == kResultOk &&
           component->queryInterface(IAudioProcessor::iid, (void**) &processor) == kResultOk &&
           component->queryInterface(IEditController::iid, (void**) &controller) == kResultOk;
  }
  void Release()
  {
    // Terminates before any interface is released, then drops each reference Create obtained. The
    // pointers are cleared, so a second call does nothing.
    if (component) component->terminate();
    if (controller) controller->release();
    if (processor) processor->release();
    if (component) component->release();
    if (factory) factory->release();
    factory = nullptr;
    component = nullptr;
    processor = nullptr;
    controller = nullptr;
  }
};

void BM_Vst3Process(benchmark::State& state)
{
  const int model = static_cast<int>(state.range(0));
  const int oversampling = static_cast<int>(state.range(1));
  const int block = static_cast<int>(state.range(2));
  state.SetLabel(kModelNames[model]);
  Instance inst;
  if (!inst.Create()) {
    state.SkipWithError(("module not usable: " + Module().Error()).c_str());
    return;
  }
  // The block is also the largest block size promised to the processor. Setup, activation and
  // processing are switched on in this order and off in reverse order after the loop.
  ProcessSetup setup {kRealtime, kSample32, block, (double) kBenchRate};
  inst.processor->setupProcessing(&setup);
  inst.component->setActive(1);
  inst.processor->setProcessing(1);

  // The test signal as planar 32-bit channels; the sidechain bus stays inactive.
  const std::vector<double>& s = BenchSignal();
  const int total = static_cast<int>(s.size() / 2);
  std::vector<float> in[2], out[2];
  // Converted once, 96000 frames per channel, so the timed blocks only move pointers.
  for (int c = 0; c < 2; ++c) {
    in[c].resize(total);
    for (int i = 0; i < total; ++i) in[c][i] = (float) s[2 * i + c];
  }
  for (auto& v : out) v.assign(block, 0.0f);
  float* inPtr[2] = {in[0].data(), in[1].data()};
  float* outPtr[2] = {out[0].data(), out[1].data()};
  AudioBusBuffers inBus {}, outBus {};
  inBus.numChannels = 2;
  inBus.channelBuffers32 = inPtr;
  outBus.numChannels = 2;
  outBus.channelBuffers32 = outPtr;
  ProcessData data {};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = block;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;

  // The settings of effect_bench, through the host's queue; then one queue
  // with an unchanged value in every block.
  ParameterChanges settings;
  // Normalized values: model indices 0 to 3 become 0, 1/3, 2/3 and 1, and oversampling indices 0
  // and 2 become 0 and 1. Two untimed process calls apply this queue and the next, so timing
  // starts with the settings in place.
  settings.Set(kModel, model / 3.0).Set(kOversampling, oversampling / 2.0);
  data.inputParameterChanges = &settings;
  inst.processor->process(&data);
  ParameterChanges more;
  // The controller converts threshold and ratio. Attack and release get sqrt(0.1) as normalized
  // values.
  more.Set(kThreshold, inst.controller->plainParamToNormalized(kThreshold, -24.0))
    .Set(kRatio, inst.controller->plainParamToNormalized(kRatio, 11.0))
    .Set(kAttack, std::sqrt(0.1))
    .Set(kRelease, std::sqrt(0.1));
  data.inputParameterChanges = &more;
  inst.processor->process(&data);
  ParameterChanges steady;
  steady.Set(kDryWet, 1.0);
  // The same queue is handed to every timed block, so reading it counts in the cost.
  data.inputParameterChanges = &steady;

  int position = 0;
  for (auto _ : state) {
    // With 512-frame blocks, position reaches 95744 after 187 blocks; 95744 + 512 exceeds 96000,
    // so the next block starts over at 0.
    if (position + block > total) position = 0;
    inPtr[0] = in[0].data() + position;
    inPtr[1] = in[1].data() + position;
    position += block;
    inst.processor->process(&data);
    benchmark::DoNotOptimize(out[0].data());
  }
  // An inverted rate: elapsed time divided by the frames processed.
  state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * block,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  inst.processor->setProcessing(0);
  inst.component->setActive(0);
  inst.Release();
}
BENCHMARK(BM_Vst3Process)
  ->ArgsProduct({{0, 1, 2, 3}, {0, 2}, {64, 512}})
  ->ArgNames({"model", "os", "block"});

void BM_Vst3LaterInstance(benchmark::State& state)
{
  Instance first;  // the process's first instance is not what this measures
  if (!first.Create()) {
    state.SkipWithError("module not usable");
    return;
  }
  // Each iteration times one Create and one Release while first stays alive.
  for (auto _ : state) {
    Instance inst;
    benchmark::DoNotOptimize(inst.Create());
    inst.Release();
  }
  first.Release();
}
BENCHMARK(BM_Vst3LaterInstance)->Unit(benchmark::kMillisecond);

int FirstInstance()
{
  using Clock = std::chrono::steady_clock;
  auto Ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  const Clock::time_point start = Clock::now();
  const bool loaded = Module().IsLoaded();
  const Clock::time_point afterLoad = Clock::now();
  Instance inst;
  // Create is skipped when the module did not load. Release runs either way, and its time is part
  // of the second figure.
  const bool ok = loaded && inst.Create();
  inst.Release();
  const Clock::time_point end = Clock::now();
  rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  if (!ok) {
    std::printf("first instance: module not usable: %s\n", Module().Error().c_str());
    return 1;
  }
  // ru_maxrss is divided by 1024 to print KiB as MiB.
  std::printf("first instance: module load %.1f ms, create, initialize, terminate and release %.1f ms; "
              "peak resident %.1f MiB\n",
              Ms(start, afterLoad), Ms(afterLoad, end), usage.ru_maxrss / 1024.0);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  // Checked on the raw arguments before benchmark::Initialize, so this path runs no benchmark and
  // first calls Module() inside FirstInstance.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--first-instance") == 0) return FirstInstance();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
