// The Mac editor object's own operations over the stand-in.
#include <gtest/gtest.h>
#include <cstring>
#include "graphics/mac/IGraphicsCarbon.h"
#include "graphics/mac/IGraphicsCocoa_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsMac.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/lice.h"
#include "tests/graphics/mac/MacTestSupport.h"

namespace
{
using MacStandIn::HasSequence;

// Each test builds a new MacEditorSetup, which resets the recorded calls and attaches three
// controls. The window and parent start null and are made only when a test first opens a view in
// that mode.
class MacEditor : public ::testing::Test, public MacEditorSetup
{
protected:
  // The editor is closed before its Carbon window is disposed or its Cocoa parent released, so it
  // never points at a host that is gone. The base MacEditorSetup then deletes the editor.
  ~MacEditor() override
  {
    editor->CloseWindow();
    if (window) MacStandIn::DisposeWindow(window);
    if (parent) parent->release();
  }

  void OpenCarbon(bool composited = true)
  {
    // The window is created once and reused, so a later OpenCarbon reopens in the same window
    // after a Cocoa view was open.
    if (!window) window = MacStandIn::NewWindow(composited, 22, 800, 600);
    // Opening in Carbon mode also closes an open Cocoa view; AtMostOneViewIsOpen checks that the
    // parent's subviews are then empty.
    editor->OpenWindow(window, nullptr, 0, 0);
  }

  void OpenCocoa()
  {
    // The parent is the editor's own size, 800 x 600, and is kept across calls like the Carbon
    // window.
    if (!parent) parent = (new NSView)->initWithFrame(NSMakeRect(0, 0, 800, 600));
    editor->OpenWindow(parent);
  }

  void AddBundle(const char* resources = ORV_IMG_DIR)
  {
    // The editor looks its bundle up by this identifier, and the same string keys the scripted
    // bundle below. If they differ, every bundle lookup fails, as the end of the PNG test shows.
    editor->mBundleIdentifier.Set("com.Dravolt.rtas.DravoltOrvandel");
    MacStandIn::Script::Bundle b;
    b.path = "/Library/Application Support/Digidesign/Plug-Ins/DravoltOrvandel.dpm";
    // Folders expects GetHostFolder to give this executable path. GetPluginFolder gives the folder
    // above b.path, ending in a slash.
    b.executablePath = b.path + "/Contents/MacOS/DravoltOrvandel";
    b.resourcesFolder = resources;
    MacStandIn::GetScript().bundles["com.Dravolt.rtas.DravoltOrvandel"] = b;
  }

  NSAutoreleasePool pool;
  WindowRef window = nullptr;
  NSView* parent = nullptr;
};

// At the start the API name is already "Cocoa GUI", and NSApplicationLoad was recorded when the
// editor was made.
TEST_F(MacEditor, AtMostOneViewIsOpen)
{
  EXPECT_STREQ(editor->GetDrawingAPIName(), "Cocoa GUI");
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_TRUE(HasSequence({ "NSApplicationLoad" }));

  OpenCarbon();
  EXPECT_NE(editor->CarbonHost(), nullptr);
  OpenCocoa();
  EXPECT_EQ(editor->CarbonHost(), nullptr);
  EXPECT_NE(editor->CocoaView(), nullptr);
  EXPECT_EQ(editor->GetWindow(), editor->CocoaView());
  EXPECT_EQ(parent->subviews().size(), 1u);
  EXPECT_STREQ(editor->GetDrawingAPIName(), "Cocoa GUI");
  OpenCarbon();
  EXPECT_EQ(editor->CocoaView(), nullptr);
  EXPECT_TRUE(parent->subviews().empty());
  // After the switch back to Carbon, the Cocoa view's timer is gone from the run loop.
  EXPECT_EQ(NSRunLoop::NTimers(), 0);
  editor->CloseWindow();
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_EQ(MacStandIn::NTimers(), 0);
}

// Each case scripts the button the alert returns and checks the editor's translation of it. For
// example, type 4 with response 0 shows Yes and No and returns 6. Cases with a null alert only
// check the result.
TEST_F(MacEditor, MessagesAnswerTheWindowsCodes)
{
  struct Case { int type, response, result; const char* alert; };
  const Case cases[] = {
    { 0, 0, 1, "CFUserNotificationDisplayAlert 0 1 [Title] [Text] [(null)] [(null)] [(null)]" },
    { 1, 1, 2, "CFUserNotificationDisplayAlert 0 1 [Title] [Text] [(null)] [Cancel] [(null)]" },
    { 3, 2, 2, "CFUserNotificationDisplayAlert 0 1 [Title] [Text] [Yes] [No] [Cancel]" },
    { 3, 1, 7, nullptr },
    { 4, 0, 6, "CFUserNotificationDisplayAlert 0 1 [Title] [Text] [Yes] [No] [(null)]" },
    { 4, 3, 0, nullptr },
  };
  for (const Case& c : cases)
  {
    // Clearing the record for each case makes Calls().back() the alert shown in this case.
    MacStandIn::Calls().clear();
    MacStandIn::GetScript().alertResponse = c.response;
    EXPECT_EQ(editor->ShowMessage("Text", "Title", c.type), c.result) << c.type << " " << c.response;
    if (c.alert) { EXPECT_EQ(MacStandIn::Calls().back(), c.alert); }
  }
  // Every CF object made for the alerts has been released by the end.
  EXPECT_EQ(MacStandIn::LiveCFObjects(), 0);
}

TEST_F(MacEditor, OpenURL)
{
  struct Case { const char* url; bool opens; bool result; const char* opened; };
  const Case cases[] = {
    { "http://www.example.com/", true, true, "NSWorkspace openURL [http://www.example.com/]" },
    { "/Users/me/manual.pdf", true, true, "NSWorkspace openURL [file:///Users/me/manual.pdf]" },
    { "http://bad address", true, false, nullptr },  // no URL can be formed
    { "", true, false, nullptr },
    { "http://www.example.com/", false, false, "NSWorkspace openURL [http://www.example.com/]" },
  };
  for (const Case& c : cases)
  {
    MacStandIn::Calls().clear();
    MacStandIn::GetScript().workspaceOpens = c.opens;
    // A bare path is turned into a file URL before opening. A string that forms no URL, or an
    // empty one, makes no openURL call and returns false. If the workspace refuses, the call is
    // still made but false is returned.
    EXPECT_EQ(editor->OpenURL(c.url, "", "", ""), c.result) << c.url;
    const auto opened = MacStandIn::CallsStartingWith("NSWorkspace openURL");
    if (c.opened)
      EXPECT_EQ(opened, std::vector<std::string> { c.opened });
    else
      EXPECT_TRUE(opened.empty()) << c.url;
  }
  EXPECT_FALSE(editor->OpenURL(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(MacEditor, Folders)
{
  WDL_String s("unchanged");
  editor->GetHostFolder(&s);
  // Without a registered bundle, both folder getters leave the string as it was.
  EXPECT_STREQ(s.Get(), "unchanged");  // no bundle
  editor->GetPluginFolder(&s);
  EXPECT_STREQ(s.Get(), "unchanged");

  AddBundle();
  editor->GetHostFolder(&s);
  EXPECT_STREQ(s.Get(), "/Library/Application Support/Digidesign/Plug-Ins/DravoltOrvandel.dpm/Contents/MacOS/DravoltOrvandel");
  editor->GetPluginFolder(&s);
  EXPECT_STREQ(s.Get(), "/Library/Application Support/Digidesign/Plug-Ins/");
  editor->GetDesktopFolder(&s);
  EXPECT_STREQ(s.Get(), "/Users/me/Desktop");
  editor->GetAppDataFolder(&s, true);
  EXPECT_STREQ(s.Get(), "/Library/Application Support");
  editor->GetAppDataFolder(&s, false);
  EXPECT_STREQ(s.Get(), "/Users/me/Library/Application Support");
  editor->GetUserDataFolder(&s);
  EXPECT_STREQ(s.Get(), "/Users/me/Music");
  // The three directory searches must appear in this order: desktop, then system and then user
  // application support. Only their sequence is checked, not their arguments.
  EXPECT_TRUE(HasSequence({ "NSSearchPathForDirectoriesInDomains 12 1 1", "NSSearchPathForDirectoriesInDomains 14 2 1",
                            "NSSearchPathForDirectoriesInDomains 14 1 1" }));

  IColor c(255, 1, 2, 3);
  // AskForColor returns false and leaves the colour untouched.
  EXPECT_FALSE(editor->AskForColor(&c, "colour"));
  EXPECT_EQ(c, IColor(255, 1, 2, 3));
}

TEST_F(MacEditor, AskForFile)
{
  WDL_String file("old.wav"), dir("");
  editor->AskForFile(&file, 0, &dir, "wav aif");
  // With no window open, the file name is emptied and no panel is shown.
  EXPECT_STREQ(file.Get(), "");  // no window open
  EXPECT_TRUE(MacStandIn::CallsStartingWith("NSOpenPanel").empty());

  OpenCarbon();
  struct Case
  {
    int action;
    const char* file;
    const char* dir;
    bool ok;
    std::vector<std::string> calls;
    const char* fileAfter;
    const char* dirAfter;
  };
  // An empty dir makes the open panel start at ~/Desktop. A cancelled panel empties the file and
  // leaves dir at that start folder. An OK panel splits the scripted path into a file and a folder
  // ending in a slash.
  const Case cases[] = {
    { 0, "take.wav", "", true,
      { "NSOpenPanel setCanChooseFiles 1", "NSOpenPanel setCanChooseDirectories 0", "NSOpenPanel setResolvesAliases 1",
        "NSOpenPanel runModalForDirectory [~/Desktop] [take.wav] wav aif" },
      "/Users/me/Sounds/kick.wav", "/Users/me/Sounds/" },
    { 1, "", "/Users/me/Presets/", true,
      { "NSSavePanel setAllowedFileTypes fxp", "NSSavePanel setAllowsOtherFileTypes 0",
        "NSSavePanel runModalForDirectory [/Users/me/Presets/] []" },
      "/Users/me/Sounds/kick.wav", "/Users/me/Sounds/" },
    { 0, "take.wav", "", false, { "NSOpenPanel runModalForDirectory [~/Desktop] [take.wav] wav aif" }, "",
      "~/Desktop" },
  };
  for (const Case& c : cases)
  {
    MacStandIn::Calls().clear();
    MacStandIn::GetScript().panelOK = c.ok;
    MacStandIn::GetScript().panelPath = "/Users/me/Sounds/kick.wav";
    file.Set(c.file);
    dir.Set(c.dir);
    // The open cases pass "wav  aif" with two spaces, and the panel call records "wav aif", so
    // extra spaces between types are dropped.
    editor->AskForFile(&file, c.action, &dir, c.action == 1 ? "fxp" : "wav  aif");
    EXPECT_TRUE(HasSequence(c.calls)) << c.action << " " << c.ok;
    EXPECT_STREQ(file.Get(), c.fileAfter);
    EXPECT_STREQ(dir.Get(), c.dirAfter);
  }
}

TEST_F(MacEditor, ClipboardAndCursor)
{
  WDL_String text("x");
  // With no text on the pasteboard, the call fails and also empties the string.
  EXPECT_FALSE(editor->GetClipboardText(&text));
  EXPECT_STREQ(text.Get(), "");
  MacStandIn::GetScript().pasteboardHasText = true;
  MacStandIn::GetScript().pasteboardText = "-12.5 dB";
  EXPECT_TRUE(editor->GetClipboardText(&text));
  EXPECT_STREQ(text.Get(), "-12.5 dB");

  MacStandIn::GetScript().mouseX = 300.7;
  // The position is stored at the first hide and restored at show with y flipped: 900 - 200.2 =
  // 699.8 is truncated to 699, and 300.7 to 300.
  MacStandIn::GetScript().mouseY = 200.2;  // from the bottom of a 900 high display
  editor->HideMouseCursor();
  EXPECT_TRUE(editor->mCursorIsHidden);
  MacStandIn::GetScript().mouseX = 10;
  editor->HideMouseCursor();  // already hidden: the first position stays
  editor->ShowMouseCursor();
  EXPECT_FALSE(editor->mCursorIsHidden);
  EXPECT_EQ(MacStandIn::CallsStartingWith("CGDisplayHideCursor").size(), 1u);
  EXPECT_EQ(MacStandIn::CallsStartingWith("CGDisplayMoveCursorToPoint"),
            std::vector<std::string> { "CGDisplayMoveCursorToPoint 300 699" });
  // A show while the cursor is already visible makes no second show call.
  editor->ShowMouseCursor();
  EXPECT_EQ(MacStandIn::CallsStartingWith("CGDisplayShowCursor").size(), 1u);

  // If the cursor calls fail, hiding leaves mCursorIsHidden false.
  MacStandIn::GetScript().cursorCallsFail = true;
  editor->HideMouseCursor();
  EXPECT_FALSE(editor->mCursorIsHidden);
}

TEST_F(MacEditor, LoadsPNGFilesFromTheBundleResources)
{
  AddBundle();
  struct Case { const char* name; bool loads; const char* lookup; };
  // Only names ending in .png, in any case, are looked up. The folder part and the extension are
  // removed, so "resources/img/bkg.png" asks for [bkg] [png]. A .jpg name makes no bundle call at
  // all.
  const Case cases[] = {
    { "resources/img/bkg.png", true, "NSBundle pathForResource [bkg] [png]" },
    { "knob.PNG", true, "NSBundle pathForResource [knob] [png]" },
    { "resources/img/bkg.jpg", false, nullptr },
    { "png", false, "NSBundle pathForResource [png] [png]" },  // no extension: the whole name is taken
    { "missing.png", false, "NSBundle pathForResource [missing] [png]" },
  };
  for (const Case& c : cases)
  {
    MacStandIn::Calls().clear();
    LICE_IBitmap* bmp = editor->LoadBitmapResource(100, c.name);
    EXPECT_EQ(bmp != nullptr, c.loads) << c.name;
    if (c.lookup)
    {
      EXPECT_TRUE(HasSequence({ "NSBundle bundleWithIdentifier [com.Dravolt.rtas.DravoltOrvandel]", c.lookup }))
        << c.name;
    }
    else
    {
      EXPECT_TRUE(MacStandIn::CallsStartingWith("NSBundle").empty()) << c.name;
    }
    if (bmp && std::string(c.name) == "resources/img/bkg.png")
    {
      LICE_MemBitmap direct;
      ASSERT_TRUE(LICE_LoadPNG(ORV_IMG_DIR "/bkg.png", &direct));
      EXPECT_EQ(bmp->getWidth(), 800);
      EXPECT_EQ(bmp->getHeight(), 600);
      // The loaded image must match a direct PNG load byte for byte: 800 x 600 pixels of 4 bytes
      // each.
      EXPECT_EQ(std::memcmp(bmp->getBits(), direct.getBits(), 800 * 600 * 4), 0);
    }
    delete bmp;
  }
  editor->mBundleIdentifier.Set("com.Other");
  // An identifier with no registered bundle gives null rather than a bitmap.
  EXPECT_EQ(editor->LoadBitmapResource(100, "bkg.png"), nullptr);
}

TEST_F(MacEditor, CopyToScreenNeedsAViewAndAContext)
{
  IRECT all(0, 0, 800, 600);
  // With no view open, the copy fails before any drawing.
  EXPECT_FALSE(editor->CopyToScreen(&all));
  OpenCocoa();
  EXPECT_FALSE(editor->CopyToScreen(&all));  // no current context

  CGContext ctx;
  MacStandIn::GetScript().cocoaContext = &ctx;
  MacStandIn::GetScript().imageCreateFails = true;
  // Failure is checked in order: a view, then a current context, then the image. A refused image
  // draws nothing.
  EXPECT_FALSE(editor->CopyToScreen(&all));  // an image CoreGraphics refuses is a failure
  EXPECT_TRUE(ctx.drawn.empty());
  MacStandIn::GetScript().imageCreateFails = false;
  EXPECT_TRUE(editor->CopyToScreen(&all));
  EXPECT_EQ(ctx.drawn.size(), 1u);
  EXPECT_TRUE(HasSequence({ "NSGraphicsContext graphicsContextWithGraphicsPort 1" }));
  // The colour space is made at the first copy and kept by the editor. Only it stays alive, while
  // each frame's image is released.
  EXPECT_EQ(MacStandIn::CallsStartingWith("CGColorSpaceCreate").size(), 1u);  // once per editor
  EXPECT_EQ(MacStandIn::LiveCounter("cg"), 1);                                  // only the colour space lives
}

TEST_F(MacEditor, ColourSpaceFollowsTheSystemVersion)
{
  struct Case { int32_t version; bool profile; const char* made; };
  // A version of 0x1070 with a system profile available gives the platform colour space. A lower
  // version, or no profile, gives device RGB.
  const Case cases[] = {
    { 0x1068, true, "CGColorSpaceCreateDeviceRGB" },
    { 0x1070, true, "CGColorSpaceCreateWithPlatformColorSpace" },
    { 0x1070, false, "CGColorSpaceCreateDeviceRGB" },
    { 0, true, "CGColorSpaceCreateDeviceRGB" },  // unanswered: taken as 10.4
  };
  IRECT all(0, 0, 800, 600);
  for (const Case& c : cases)
  {
    // A fresh editor for each case, since the colour space is made only once per editor.
    MacEditorSetup fresh;
    NSAutoreleasePool p;
    MacStandIn::GetScript().systemVersion = c.version;
    MacStandIn::GetScript().systemProfileAvailable = c.profile;
    NSView* host = (new NSView)->initWithFrame(NSMakeRect(0, 0, 800, 600));
    fresh.editor->OpenWindow(host);
    CGContext ctx;
    MacStandIn::GetScript().cocoaContext = &ctx;
    fresh.editor->CopyToScreen(&all);
    // Two copies make .back() the space actually kept. The zero profile count shows the profile
    // used to make it was released.
    fresh.editor->CopyToScreen(&all);
    EXPECT_EQ(MacStandIn::CallsStartingWith("CGColorSpaceCreate").back(), c.made) << std::hex << c.version;
    EXPECT_EQ(MacStandIn::LiveCounter("profile"), 0);
    fresh.editor->CloseWindow();
    host->release();
  }
}

TEST_F(MacEditor, TooltipAreasInCocoaMode)
{
  knob->mTooltip = "Gain";
  field->mTooltip = "Count";
  // A hidden control gets no tooltip area, so only the knob's remains.
  field->Hide(true);
  OpenCocoa();
  EXPECT_TRUE(editor->CocoaView()->mToolTips.empty());  // tooltips off
  editor->mTooltipsOn = true;
  editor->UpdateTooltips();
  ASSERT_EQ(editor->CocoaView()->mToolTips.size(), 1u);
  const NSRect r = editor->CocoaView()->mToolTips[0].rect;
  EXPECT_EQ(r.origin.x, 100);
  // Tooltip rects are flipped to a bottom-left origin: 600 - 164 - 1 = 435. The width and height
  // count both edges: 164 - 100 + 1 = 65.
  EXPECT_EQ(r.origin.y, 600 - 164 - 1);
  EXPECT_EQ(r.size.width, 65);
  EXPECT_EQ(r.size.height, 65);

  IGraphicsCocoa_vDravoltOrvandel_rtas* view = editor->CocoaView();
  // Index 1 is the knob in attach order (background 0, knob 1, field 2). The background has no
  // tooltip, so index 0 gives an empty string.
  editor->mMouseOverIdx = 1;
  EXPECT_STREQ(view->viewStringForToolTip(view, 0, NSPoint(), nullptr)->UTF8String(), "Gain");
  editor->mMouseOverIdx = 0;
  EXPECT_STREQ(view->viewStringForToolTip(view, 0, NSPoint(), nullptr)->UTF8String(), "");
}
} // namespace
