#pragma once
// An off-screen editor attached to a small plug-in, with images made in
// memory: solid frames of known colours, so a drawn frame can be told by
// reading a pixel back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/lice/lice.h"
#include "tests/extras/ExtrasPlug.h"

// Opaque colour of frame k (1-based) of the made images.
inline IColor FrameColor(int k)
{
  return IColor(255, 40 * k, 255 - 40 * k, 7 * k);
}

struct EditorFixture : ::testing::Test
{
  ExtrasPlug plug { 1, false, 4 };
  IGraphicsHeadless* g = nullptr;  // owned by plug
  std::vector<std::unique_ptr<LICE_MemBitmap>> images;
  IMouseState left { true, false, false, false, false };
  IMouseState right { false, true, false, false, false };

  void SetUp() override
  {
    g = new IGraphicsHeadless(&plug, 200, 150);
    plug.SetEditorGraphics(g);
    g->mDrawArea = IRECT(0, 0, 200, 150);
    plug.mCalls.clear();
  }

  // frames of w x h stacked (or side by side), frame k filled with FrameColor(k).
  IBitmap Frames(int w, int h, int frames, bool horizontal = false)
  {
    const int W = horizontal ? w * frames : w, H = horizontal ? h : h * frames;
    images.emplace_back(new LICE_MemBitmap(W, H));
    LICE_MemBitmap* b = images.back().get();
    for (int k = 1; k <= frames; ++k)
    {
      const IColor c = FrameColor(k);
      const int x = horizontal ? (k - 1) * w : 0, y = horizontal ? 0 : (k - 1) * h;
      LICE_FillRect(b, x, y, w, h, LICE_RGBA(c.R, c.G, c.B, c.A), 1.0f, LICE_BLIT_MODE_COPY);
    }
    return IBitmap(b, W, H, frames, horizontal);
  }

  void Clear()
  {
    IRECT all(0, 0, 200, 150);
    const IColor black(255, 0, 0, 0);
    g->FillRectangle(&black, &all, nullptr);
  }

  // Values pushed to the host since the last call.
  std::vector<std::string> Pushes()
  {
    std::vector<std::string> out;
    for (const std::string& c : plug.mCalls)
      if (c.compare(0, 7, "change ") == 0) out.push_back(c.substr(7));
    plug.mCalls.clear();
    return out;
  }
};
