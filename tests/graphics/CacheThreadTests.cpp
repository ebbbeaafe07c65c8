// Editors built at the same moment on two threads share the image cache:
// each image is decoded once per process.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

constexpr int kImages = 3;
constexpr int kFirstId = 8300;

std::atomic<int> sDecodes[kImages];
std::atomic<int> sDecoding { 0 };

// Counts its decodes and holds each one open until another decode runs
// beside it (or a while has passed), so two threads that both decode
// the same image are caught doing it.
class CountingDecoder : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;
  LICE_IBitmap* LoadBitmapResource(int id, const char* fileName) override
  {
    if (id >= kFirstId && id < kFirstId + kImages) ++sDecodes[id - kFirstId];
    ++sDecoding;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (sDecoding < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    LICE_IBitmap* image = IGraphicsHeadless::LoadBitmapResource(id, fileName);
    --sDecoding;
    return image;
  }
};

} // namespace

TEST(BitmapCacheThreads, TwoEditorsOpenedAtOnceDecodeEachImageOnce)
{
  for (int i = 0; i < kImages; ++i) RegisterCoordinatePNG(kFirstId + i, 8, 8, i);
  RecordingPlug plug;
  std::atomic<int> ready { 0 };
  LICE_IBitmap* got[2][kImages] = {};
  auto open = [&](int t) {
    CountingDecoder g(&plug, 32, 32);
    ++ready;
    while (ready < 2) std::this_thread::yield();
    for (int i = 0; i < kImages; ++i) got[t][i] = g.LoadBitmap(kFirstId + i, "img.png").mImage;
  };
  std::thread a(open, 0), b(open, 1);
  a.join();
  b.join();
  for (int i = 0; i < kImages; ++i)
  {
    EXPECT_EQ(sDecodes[i].load(), 1) << "image " << kFirstId + i;
    ASSERT_NE(got[0][i], nullptr);
    EXPECT_EQ(got[0][i], got[1][i]) << "image " << kFirstId + i;
  }
}
