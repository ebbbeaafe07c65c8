// The editor view: which window types it takes, opening and closing the
// instance's editor window, one attached view per instance, the size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/vst3/IPlugVST3.h"
#include "adapters/vst3/IPlugVST3View.h"
#include "graphics/headless/IGraphicsHeadless.h"

using namespace Steinberg;

namespace
{
// An editor whose window opening can fail; logs open and close.
class ScriptedEditor : public IGraphicsHeadless
{
public:
  ScriptedEditor(IPlugBase* plug, std::vector<std::string>* log) : IGraphicsHeadless(plug, 320, 240), mLog(log) {}
  void* OpenWindow(void* parent) override
  {
    // Logs before the failure check, so a failed open still shows as "open".
    mLog->push_back(parent ? "open" : "open null");
    if (mFailOpen) return nullptr;
    return IGraphicsHeadless::OpenWindow(parent);
  }
  using IGraphicsHeadless::OpenWindow;
  void CloseWindow() override
  {
    mLog->push_back("close");
    IGraphicsHeadless::CloseWindow();
  }

  bool mFailOpen = false;

private:
  std::vector<std::string>* mLog;
};

class ViewEffect : public IPlugVST3
{
public:
  ViewEffect()
    : IPlugVST3(IPlugInstanceInfo(), 1, "2-2", 1, "ViewEffect", "", "Dravolt", 0x10000, MakeFourCC('V', 'i', 'e', 'w'),
                MakeFourCC('D', 'v', 'L', 't'), 0, false, false, false, 0)
  {
    // Parameter 0 is a gain from -30 to 15 dB, default 0, step 0.1.
    GetParam(0)->InitDouble("Gain", 0.0, -30.0, 15.0, 0.1, "dB");
  }
  void OnEditorOpened() override { mLog.push_back("opened"); }
  void OnEditorClosed() override { mLog.push_back("closed"); }

  // ScriptedEditor writes into this same log, so plug-in hooks and window calls appear in one
  // ordered sequence.
  std::vector<std::string> mLog;
};

class Vst3View : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug = new ViewEffect;
    ASSERT_EQ(mPlug->initialize(nullptr), kResultOk);
  }
  void TearDown() override
  {
    mPlug->terminate();
    // Expects the fixture's reference to be the last one, so every test must release each view it
    // made.
    EXPECT_EQ(mPlug->release(), 0u);
  }
  ScriptedEditor* AttachEditor()
  {
    auto* e = new ScriptedEditor(mPlug, &mPlug->mLog);
    mPlug->SetEditorGraphics(e);
    return e;
  }
  IPlugView* NewView() { return static_cast<Vst::IEditController*>(mPlug)->createView("editor"); }
  // Swaps the log out, returning what was logged and leaving it empty for the next step.
  std::vector<std::string> TakeLog()
  {
    std::vector<std::string> out;
    out.swap(mPlug->mLog);
    return out;
  }

  ViewEffect* mPlug = nullptr;
  // Only its address is used, as a non-null parent handle.
  int mParent = 0;  // stands for the host's window
};
}  // namespace

TEST_F(Vst3View, PlatformTypes)
{
  IPlugView* view = NewView();
  ASSERT_NE(view, nullptr);
  // Before any editor is set, no platform type is accepted.
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse) << "no editor";
  AttachEditor();
  // Only the exact string "HWND" is expected to pass; lower case, other platforms, empty and null
  // are refused.
  struct Case { const char* type; tresult result; } cases[] = {
    { "HWND", kResultTrue }, { "hwnd", kResultFalse }, { "NSView", kResultFalse },
    { "X11EmbedWindowID", kResultFalse }, { "", kResultFalse }, { nullptr, kResultFalse },
  };
  for (const Case& c : cases) EXPECT_EQ(view->isPlatformTypeSupported(c.type), c.result) << (c.type ? c.type : "(null)");
  EXPECT_EQ(view->release(), 0u);
}

TEST_F(Vst3View, AttachOpensTheWindowOrRefusesWithoutTheOpenHook)
{
  struct Case
  {
    const char* name;
    bool editor;
    bool nullParent;
    const char* type;
    bool failOpen;
    tresult result;
    std::vector<std::string> log;
  } cases[] = {
    { "no editor", false, false, "HWND", false, kResultFalse, {} },
    { "null parent", true, true, "HWND", false, kResultFalse, {} },
    { "other type", true, false, "NSView", false, kResultFalse, {} },
    { "open fails", true, false, "HWND", true, kResultFalse, { "open" } },
    { "opens", true, false, "HWND", false, kResultOk, { "open", "opened" } },
  };
  for (const Case& c : cases)
  {
    // Each case sets its own editor state, or clears it, before making a fresh view.
    if (c.editor)
      AttachEditor()->mFailOpen = c.failOpen;
    else
      mPlug->SetEditorGraphics(nullptr);
    // Drops anything earlier cases or setup logged, so the check below sees only this attach.
    TakeLog();
    IPlugView* view = NewView();
    EXPECT_EQ(view->attached(c.nullParent ? nullptr : &mParent, c.type), c.result) << c.name;
    EXPECT_EQ(TakeLog(), c.log) << c.name;
    EXPECT_EQ(view->removed(), kResultOk) << c.name;
    const std::vector<std::string> closing = TakeLog();
    // Only a successful attach leads to closing; the plug-in's "closed" hook is logged before the
    // editor's "close".
    const std::vector<std::string> expected =
      c.result == kResultOk ? std::vector<std::string> { "closed", "close" } : std::vector<std::string> {};
    EXPECT_EQ(closing, expected) << c.name;
    EXPECT_EQ(view->release(), 0u);
  }
}

TEST_F(Vst3View, OneAttachedViewPerInstance)
{
  ScriptedEditor* editor = AttachEditor();
  IPlugView* first = NewView();
  IPlugView* second = NewView();
  ASSERT_EQ(first->attached(&mParent, "HWND"), kResultOk);
  // While first is attached, neither a second view nor a repeat attach of first is accepted.
  EXPECT_EQ(second->attached(&mParent, "HWND"), kResultFalse);
  EXPECT_EQ(first->attached(&mParent, "HWND"), kResultFalse) << "already attached";
  TakeLog();
  // Removing the view that is not attached leaves the other's window open.
  EXPECT_EQ(second->removed(), kResultOk);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(editor->IsWindowOpen());
  EXPECT_EQ(first->removed(), kResultOk);
  // Once first is removed, the instance is free again and second can attach.
  EXPECT_EQ(second->attached(&mParent, "HWND"), kResultOk);
  EXPECT_EQ(second->removed(), kResultOk);
  EXPECT_EQ(first->release(), 0u);
  EXPECT_EQ(second->release(), 0u);
}

TEST_F(Vst3View, ReleasedWhileAttachedClosesItsWindow)
{
  ScriptedEditor* editor = AttachEditor();
  IPlugView* view = NewView();
  ASSERT_EQ(view->attached(&mParent, "HWND"), kResultOk);
  TakeLog();
  // Releasing the last reference to an attached view runs the same closing steps as removed and
  // drops the view from mViews.
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "closed", "close" }));
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_EQ(mPlug->mViews.GetSize(), 0);
}

TEST_F(Vst3View, SizeIsTheEditorsWhateverTheHostStored)
{
  IPlugView* view = NewView();
  ViewRect r {};
  EXPECT_EQ(view->getSize(&r), kResultFalse) << "no editor";
  AttachEditor();
  ViewRect stored { 0, 0, 100, 50 };
  // The stored 100x50 rect is accepted but does not change getSize, which reports the editor's
  // 320x240 from its constructor.
  EXPECT_EQ(view->onSize(&stored), kResultOk);
  ASSERT_EQ(view->getSize(&r), kResultOk);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 240);
  // A null rect is refused with kInvalidArgument rather than written to.
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
  EXPECT_EQ(view->release(), 0u);
}
