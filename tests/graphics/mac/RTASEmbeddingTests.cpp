// The Mac form of the RTAS editor embedding: the process's port hook and
// the Mac editor host, with the effect's Mac editor in the host's window.
#include <gtest/gtest.h>
#include <memory>
#include "adapters/rtas/IPlugProcessRTAS.h"
#include "adapters/rtas/mac/IPlugCustomUI.h"
#include "effect/EditorLayout.h"
#include "graphics/BitmapCache.h"
#include "graphics/IGraphics.h"
#include "platform/mac/MacStandIn.h"
#include "tests/graphics/mac/HostWindowDriver.h"

namespace
{
constexpr OSType kPlugID = ('D' << 24) | ('v' << 16) | ('O' << 8) | 'r';

class RTASMacEmbedding : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MacStandIn::Reset();
    // The effect's editor finds its images in the bundle by its identifier.
    HostWindowDriver::ScriptPluginBundle(ORV_IMG_DIR);
    process = std::make_unique<IPlugProcessRTAS>(kPlugID);
    for (const EditorLayout::ImageInfo& img : EditorLayout::kImages)
      ASSERT_NE(BitmapCache::Find(img.id), nullptr) << img.name;
    editor = process->GetGraphics();
    ASSERT_NE(editor, nullptr);
    window = HostWindowDriver::NewWindow();
    Rect r;
    process->GetEditorRect(&r);  // the host asks first; this makes the editor host
  }

  void TearDown() override
  {
    process.reset();
    HostWindowDriver::DisposeWindow(window);
  }

  std::unique_ptr<IPlugProcessRTAS> process;
  IGraphics* editor = nullptr;
  void* window = nullptr;
};

TEST_F(RTASMacEmbedding, EditorRectAndNoChosenControl)
{
  Rect r;
  process->GetEditorRect(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 600);
  ASSERT_NE(process->GetCustomUI(), nullptr);
  int32_t index = 99;
  process->GetCustomUI()->ChooseControl(10, 10, &index);
  EXPECT_EQ(index, 0);
}

TEST_F(RTASMacEmbedding, PortOpensTheEditorInCarbonModeAndNoPortClosesIt)
{
  MacStandIn::Calls().clear();
  process->SetPlugInPort(HostWindowDriver::Port(window, 0, 0));
  EXPECT_TRUE(editor->IsWindowOpen());
  EXPECT_STREQ(editor->GetDrawingAPIName(), "Carbon Composited GUI");
  EXPECT_TRUE(MacStandIn::HasSequence({ "CreateUserPaneControl 0 0 800 600 0x12000026", "InstallEventHandler 1",
                                        "InstallEventHandler 7", "InstallEventLoopTimer 0 0.04",
                                        "HIViewAddSubview content pane", "SizeControl 800 600" }));
  IRECT dirty;
  EXPECT_TRUE(editor->IsDirty(&dirty));  // every control marked
  EXPECT_EQ(dirty, IRECT(0, 0, 800, 600));
  auto* host = static_cast<IPlugCustomUI*>(process->GetCustomUI());
  EXPECT_EQ(host->GetParentWindow(), window);

  MacStandIn::Calls().clear();
  process->SetPlugInPort(nullptr);
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_TRUE(MacStandIn::HasSequence({ "RemoveEventLoopTimer", "RemoveEventHandler 1", "RemoveEventHandler 7",
                                        "HIViewRemoveFromSuperview pane" }));
  EXPECT_EQ(MacStandIn::LiveCounter("handler"), 0);
  EXPECT_EQ(host->GetParentWindow(), nullptr);
  EXPECT_TRUE(host->Close());  // nothing open: still true

  // Before the host asked for the editor there is no editor host, and a port opens nothing.
  IPlugProcessRTAS bare(kPlugID);
  bare.SetPlugInPort(HostWindowDriver::Port(window, 0, 0));
  EXPECT_FALSE(bare.GetGraphics()->IsWindowOpen());
}

TEST_F(RTASMacEmbedding, PortOriginGivesTheEditorOffsetOnce)
{
  struct Case { int left, top, x, y; };
  // A click 30 right of and 40 below the content's origin; the background
  // control takes it and the editor remembers where it landed.
  const Case cases[] = {
    { -5, -20, 25, 20 },  // offsets (5, 20)
    { -7, -30, 25, 20 },  // a later port keeps them
  };
  for (const Case& c : cases)
  {
    process->SetPlugInPort(HostWindowDriver::Port(window, c.left, c.top));
    HostWindowDriver::PressInContent(window, 30, 40);
    EXPECT_EQ(editor->mLastMouseX, c.x) << c.left;
    EXPECT_EQ(editor->mLastMouseY, c.y) << c.top;
  }
  process->SetPlugInPort(nullptr);

  IPlugProcessRTAS other(kPlugID);
  Rect r;
  other.GetEditorRect(&r);
  other.SetPlugInPort(HostWindowDriver::Port(window, 0, 0));
  HostWindowDriver::PressInContent(window, 30, 40);
  EXPECT_EQ(other.GetGraphics()->mLastMouseX, 30);
  EXPECT_EQ(other.GetGraphics()->mLastMouseY, 40);
  other.SetPlugInPort(nullptr);
}
} // namespace
