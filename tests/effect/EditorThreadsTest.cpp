// Run under ThreadSanitizer: the effect processes blocks and takes host
// parameter changes on the audio thread while the editor thread draws the
// real editor and a user clicks, drags and types on it.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "effect/EditorLayout.h"
#include "graphics/headless/IGraphicsHeadless.h"

TEST(EditorThreads, ProcessingRunsWhileTheEditorDrawsAndIsUsed)
{
  EffectHost host(48000.0, 256);
  auto* g = dynamic_cast<IGraphicsHeadless*>(host.plug->GetEditor());
  ASSERT_NE(g, nullptr);
  host.Set(kAutoInput, 1);   // the block routine writes the Input parameter
  host.Set(kThreshold, -30);
  host.Set(kRatio, 6);
  for (int i = 0; i < 10; ++i) host.Set(kZoomIn, 1);  // denser trace points
  ASSERT_TRUE(host.plug->SetChannelConfiguration(2, 2));

  constexpr int kBlock = 256, kBlocks = 1500, kFrames = 12;
  const auto signal = TestSignal(48000, kBlock * 40, 0.7);
  std::atomic<bool> audioDone { false };
  std::atomic<int> editorFrames { 0 };

  std::thread audio([&] {
    std::vector<double> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    double* in[2] = { inL.data(), inR.data() };
    double* out[2] = { outL.data(), outR.data() };
    // At least kBlocks blocks, and on until the editor has drawn kFrames times.
    for (int b = 0; b < kBlocks || editorFrames < kFrames; ++b)
    {
      const size_t first = (size_t) (b % 40) * kBlock;
      std::copy(signal[0].begin() + first, signal[0].begin() + first + kBlock, inL.begin());
      std::copy(signal[1].begin() + first, signal[1].begin() + first + kBlock, inR.begin());
      // Host changes arrive with the blocks: the model (greying), the traces'
      // switch, the threshold; each reaches the editor as an adapter sends it.
      if (b % 100 == 50)
      {
        WDL_MutexLock lock(host.plug->GetMutex());
        const int model = (b / 100) % 2 ? kModelOpto : kModelFET;
        host.plug->GetParam(kModel)->Set(model);
        host.plug->OnParamChange(kModel);
        g->SetParameterFromPlug(kModel, model, false);
        host.plug->GetParam(kWaveOff)->Set((b / 100) % 3 == 0);
        host.plug->OnParamChange(kWaveOff);
        g->SetParameterFromPlug(kWaveOff, host.plug->GetParam(kWaveOff)->Value(), false);
        host.plug->GetParam(kThreshold)->Set(-10.0 - b % 40);
        host.plug->OnParamChange(kThreshold);
        g->SetParameterFromPlug(kThreshold, host.plug->GetParam(kThreshold)->Value(), false);
      }
      host.plug->ProcessReplacing(in, out, kBlock);
      std::this_thread::yield();  // a host's audio thread waits between blocks
    }
    audioDone = true;
  });

  // The editor thread: redraws, and a user on the knobs, buttons and texts.
  IMouseState left(true, false, false, false, false);
  int frames = 0;
  while (!audioDone)
  {
    g->PumpFrame();
    switch (frames % 6)
    {
      case 0:  // drag the Input knob
        g->OnMouseDown(556, 434, &left);
        g->OnMouseDrag(556, 420, &left);
        g->OnMouseUp(556, 420, &left);
        break;
      case 1:  // Hiss and Zoom Out
        g->OnMouseDown(459, 511, &left);
        g->OnMouseUp(459, 511, &left);
        g->OnMouseDown(654, 41, &left);
        g->OnMouseUp(654, 41, &left);
        break;
      case 2:  // type a release time
        if (!g->mTextEntryCalls.empty())
          g->SetControlFromTextEntry(g->mTextEntryCalls.back().control, g->mTextEntryCalls.back().param, "200");
        g->OnMouseDown(395, 251, &left);
        g->OnMouseUp(395, 251, &left);
        break;
      case 3:  // the wheel on the threshold, a double click on dry/wet
        g->OnMouseWheel(234, 130, nullptr, frames % 2 ? 2 : -2);
        g->OnMouseDblClick(739, 434, &left);
        g->OnMouseUp(739, 434, &left);
        break;
      default:
        break;
    }
    editorFrames = ++frames;
    std::this_thread::yield();
  }
  audio.join();
  while (g->PumpFrame()) {}
  EXPECT_FALSE(g->PumpFrame());
  EXPECT_GE(frames, kFrames);
  EXPECT_GE(host.plug->GetScopeZoom(), 1.0);
}
