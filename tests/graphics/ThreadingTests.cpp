// Run under ThreadSanitizer: the audio thread pushes values, flags and
// greying while the editor thread pumps frames.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "graphics/IBitmapControl.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

TEST(EditorThreads, AudioThreadPushesWhileTheEditorPumps)
{
  RecordingPlug plug(4);
  plug.GetParam(3)->InitDouble("gain", 0.0, -24.0, 24.0, 0.1);
  IGraphicsHeadless g(&plug, 160, 120);
  RegisterCoordinatePNG(8101, 160, 120);
  RegisterCoordinatePNG(8102, 16, 160, 3);  // ten 16 x 16 frames
  g.AttachBackground(8101, "bkg.png");
  IBitmap knob = g.LoadBitmap(8102, "knob.png", 10);
  for (int i = 0; i < 4; ++i) g.AttachControl(new IBitmapControl(&plug, 10 + 30 * i, 40, i, &knob, kBlendAlpha));
  auto* meter = new IBitmapControl(&plug, 10, 80, &knob, kBlendAdd);
  g.AttachControl(meter);
  plug.SetEditorGraphics(&g);

  constexpr int kBlocks = 4000;
  std::atomic<bool> audioDone { false };
  std::thread audio([&] {
    for (int b = 0; b < kBlocks; ++b)
    {
      const double v = (b % 100) / 99.0;
      g.SetParameterFromPlug(b % 3, v, true);
      g.SetParameterFromPlug(3, -24.0 + 48.0 * v, false);
      meter->mValue = v * 1.5;  // the block routine writes meter values directly
      meter->SetDirty(false);
      if (b % 50 == 0) g.GrayOutControl(1, (b / 50) % 2 == 0);
      if (b % 200 == 0) meter->Hide((b / 200) % 2 == 0);
      if (b % 10 == 0) g.SetAllControlsDirty();
    }
    audioDone = true;
  });

  int frames = 0;
  while (!audioDone || frames < 10)
  {
    g.PumpFrame();
    ++frames;
    std::this_thread::yield();
  }
  audio.join();
  // The last values are drawn once the pump catches up.
  while (g.PumpFrame()) {}
  EXPECT_FALSE(g.PumpFrame());
  plug.mGraphics = nullptr;  // the editor is a local here
}

TEST(EditorThreads, TwoEditorsFillTheCachesAtOnce)
{
  for (int i = 0; i < 8; ++i) RegisterCoordinatePNG(8200 + i, 8, 8, i);
  RecordingPlug plug;
  auto build = [&plug](IBitmap* first) {
    IGraphicsHeadless g(&plug, 64, 32);
    g.CreateDrawBitmaps();
    g.mDrawArea = IRECT(0, 0, 64, 32);
    for (int i = 0; i < 8; ++i)
    {
      IBitmap b = g.LoadBitmap(8200 + i, "img.png");
      if (i == 0) *first = b;
      IRECT dest(0, 0, 8, 8);
      g.DrawBitmap(&b, &dest, 0, 0);
      IText text(30 + i, nullptr, "Arial");
      IRECT r(0, 0, 64, 32);
      g.DrawIText(&text, "Shared", &r);
    }
  };
  IBitmap a, b;
  std::thread t1(build, &a), t2(build, &b);
  t1.join();
  t2.join();
  ASSERT_NE(a.mImage, nullptr);
  ASSERT_NE(b.mImage, nullptr);
  // Both may have missed and decoded; from now on everyone gets the first.
  IGraphicsHeadless g(&plug, 8, 8);
  EXPECT_EQ(g.LoadBitmap(8200, "img.png").mImage, g.LoadBitmap(8200, "other.png").mImage);
}
