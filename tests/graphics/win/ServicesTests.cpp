// Folders, dialogs, the web page, the clipboard, message boxes and the
// image resources of the Windows editor.
#include "tests/graphics/win/WinTestSupport.h"

#include <memory>
#include <string>

#include "effect/EditorLayout.h"
#include "platform/lice/lice.h"

using WinServices = WinEditorTest;

TEST_F(WinServices, FoldersOfTheHostTheModuleAndTheUser)
{
  // The expected folder is the running executable's path cut just after its last backslash, so it
  // keeps the trailing separator; for example "C:\dir\test.exe" becomes "C:\dir\".
  char exe[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
  std::string expected(exe);
  expected.resize(expected.rfind('\\') + 1);

  // Each getter starts from "stale", so the checks show whether a getter overwrites or clears the
  // string rather than leaving the old value in place.
  WDL_String path("stale");
  g->GetHostFolder(&path);
  EXPECT_EQ(std::string(path.Get()), expected);
  g->GetPluginFolder(&path);  // this program is the module here
  EXPECT_EQ(std::string(path.Get()), expected);
  // Without a module handle the plugin folder comes back empty instead of keeping the previous
  // result.
  g->mModule = nullptr;
  g->GetPluginFolder(&path);
  EXPECT_STREQ(path.Get(), "");
  // A handle value that names no loaded module must also give an empty string.
  IGraphicsWin::GetModuleFolder((HMODULE) (INT_PTR) 0x1230, &path);  // no such module
  EXPECT_STREQ(path.Get(), "");

  // These folders differ from machine to machine, so only their shape is checked: more than three
  // characters, a drive colon at index 1, and no trailing backslash, unlike the host and plugin
  // folders above.
  struct Case { const char* name; std::function<void(WDL_String*)> get; } cases[] = {
    { "desktop", [this](WDL_String* p) { g->GetDesktopFolder(p); } },
    { "local app data", [this](WDL_String* p) { g->GetAppDataFolder(p, false); } },
    { "common app data", [this](WDL_String* p) { g->GetAppDataFolder(p, true); } },
    { "user data", [this](WDL_String* p) { g->GetUserDataFolder(p); } },
  };
  for (const Case& c : cases)
  {
    WDL_String p("stale");
    c.get(&p);
    const std::string s = p.Get();
    ASSERT_GT(s.size(), 3u) << c.name;
    EXPECT_EQ(s.find(':'), 1u) << c.name << ": " << s;
    EXPECT_NE(s.back(), '\\') << c.name;
  }
  EXPECT_STREQ(g->GetDrawingAPIName(), "Windows GDI");
}

TEST_F(WinServices, FileDialogs)
{
  WDL_String desktop;
  g->GetDesktopFolder(&desktop);

  // Closed window: no dialog, an empty answer.
  WDL_String file("keep.fxp"), folder;
  // Before Open() there is no editor window, so the file name is cleared and no shell call is
  // recorded.
  g->AskForFile(&file, 0, &folder, "fxp");
  EXPECT_STREQ(file.Get(), "");
  EXPECT_TRUE(shell.mCalls.empty());

  ASSERT_NE(Open(), nullptr);
  // Action 0 opens and 1 saves. An empty chosen path means cancel: the file comes back empty and
  // the folder falls back to the desktop. A chosen path fills the file and sets the folder to
  // everything up to its last backslash, so "C:\x\y\z.txt" gives "C:\x\y\". Empty extensions give
  // no filter and no default extension.
  struct Case
  {
    int action;
    const char* start;
    const char* folder;
    const char* extensions;
    const char* chosen;  // empty: cancelled
    const char* kind;
    std::string filter;
    const char* defExt;
    DWORD flags;
    const char* file;
    const char* folderAfter;  // null: the desktop
  } cases[] = {
    { 0, "", "", "png jpg", "", "open", "*.png;*.jpg|*.png;*.jpg|", "png",
      OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "", nullptr },
    { 1, "a.fxp", "C:\\Start\\", "fxp", "D:\\Presets\\a.fxp", "save", "*.fxp|*.fxp|", "fxp",
      OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "D:\\Presets\\a.fxp", "D:\\Presets\\" },
    { 0, "", "C:\\Start\\", "", "C:\\x\\y\\z.txt", "open", "", "",
      OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "C:\\x\\y\\z.txt", "C:\\x\\y\\" },
  };
  for (const Case& c : cases)
  {
    // Clearing the record lets each case check that exactly one dialog of the expected kind ran.
    shell.mCalls.clear();
    shell.mChosenFile = c.chosen;
    WDL_String f(c.start), d(c.folder);
    g->AskForFile(&f, c.action, &d, c.extensions);
    EXPECT_EQ(shell.mCalls, (std::vector<std::string> { c.kind }));
    EXPECT_EQ(shell.mStartName, c.start);
    // An empty starting folder makes the dialog start on the desktop.
    EXPECT_EQ(shell.mInitialDir, *c.folder ? c.folder : desktop.Get());
    EXPECT_EQ(shell.mFilter, c.filter);
    EXPECT_EQ(shell.mDefExt, c.defExt);
    EXPECT_EQ(shell.mFlags, c.flags);
    EXPECT_STREQ(f.Get(), c.file);
    EXPECT_STREQ(d.Get(), c.folderAfter ? c.folderAfter : desktop.Get());
  }
}

TEST_F(WinServices, ColourDialogKeepsAlphaAndCustomColours)
{
  // The dialog is shown only the red, green and blue part, (10, 20, 30). After a confirmed choice
  // those three channels change while alpha 77 is kept.
  IColor color(77, 10, 20, 30);
  EXPECT_FALSE(g->AskForColor(&color, "Pick"));  // no window
  EXPECT_TRUE(shell.mCalls.empty());
  ASSERT_NE(Open(), nullptr);

  // The first dialog defines custom colour 0 and starts with an empty slot. The second dialog must
  // see that colour again.
  shell.mDefineCustom0 = RGB(9, 8, 7);
  EXPECT_TRUE(g->AskForColor(&color, "Pick"));
  EXPECT_EQ(shell.mSeenInitial, RGB(10, 20, 30));
  EXPECT_EQ(shell.mSeenTitle, "Pick");
  EXPECT_EQ(shell.mSeenCustom0, 0u);
  EXPECT_EQ(color, IColor(77, 1, 2, 3));

  // A cancelled dialog returns false and leaves the colour unchanged. A null title reaches the
  // dialog as an empty string.
  shell.mColorOk = false;
  EXPECT_FALSE(g->AskForColor(&color, nullptr));
  EXPECT_EQ(color, IColor(77, 1, 2, 3));
  EXPECT_EQ(shell.mSeenCustom0, RGB(9, 8, 7)) << "a custom colour stays for the next dialog";
  EXPECT_EQ(shell.mSeenTitle, "");
}

TEST_F(WinServices, WebPagesOnlyOverHttp)
{
  ASSERT_NE(Open(), nullptr);
  // Message boxes are recorded as "box text / title / style"; 4 is MB_YESNO and 0 is MB_OK.
  const std::string box = " / Title / ";
  struct Case
  {
    const char* url;
    const char* confirm;
    int answer;
    bool connected;
    INT_PTR started;
    bool result;
    std::vector<std::string> calls;
  } cases[] = {
    { "https://example.org", nullptr, IDYES, true, 42, true,
      { "connected?", "execute open https://example.org 1" } },
    { "https://example.org", "Go?", IDYES, true, 42, true,
      { "box Go?" + box + "4", "connected?", "execute open https://example.org 1" } },
    { "https://example.org", "Go?", IDNO, true, 42, false, { "box Go?" + box + "4" } },
    { "https://example.org", nullptr, IDOK, false, 42, false, { "connected?", "box Failed" + box + "0" } },
    { "http://example.org", nullptr, IDOK, true, 2, false,
      { "connected?", "execute open http://example.org 1", "box Failed" + box + "0" } },
    { "file:///C:/Windows/notepad.exe", "Go?", IDYES, true, 42, false, { "box Failed" + box + "0" } },
    { "calc.exe", nullptr, IDYES, true, 42, false, { "box Failed" + box + "0" } },
  };
  // The expected call lists show the order. An optional Yes/No question comes first, and only Yes
  // goes on. Then comes the connection check, then ShellExecute "open" with show flag 1. A result
  // of 32 or below (here 2) counts as failure. Addresses other than http or https fail at once
  // with the error box, before any question.
  for (const Case& c : cases)
  {
    shell.mCalls.clear();
    shell.mMessageAnswer = c.answer;
    shell.mConnected = c.connected;
    shell.mExecuteAnswer = c.started;
    EXPECT_EQ(g->OpenURL(c.url, "Title", c.confirm, "Failed"), c.result) << c.url;
    EXPECT_EQ(shell.mCalls, c.calls) << c.url;
  }
  shell.mCalls.clear();
  // Without error text a refused address fails without showing anything.
  EXPECT_FALSE(g->OpenURL("calc.exe", "Title", nullptr, nullptr));
  EXPECT_TRUE(shell.mCalls.empty()) << "no error text, no box";
}

TEST_F(WinServices, MessageBoxesBelongToTheHostsMainWindow)
{
  // With no window open the box has no owner.
  shell.mMessageAnswer = IDOK;
  EXPECT_EQ(g->ShowMessage("Hi", "Cap", MB_OK), IDOK);
  EXPECT_EQ(shell.mLastOwner, nullptr) << "before any window: unowned";

  // The editor sits in a child of a top-level window. The box's owner must be that top-level
  // window, not the direct parent.
  HostWindow* main = new HostWindow(0, 0, 500, 400, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HostWindow* inner = new HostWindow(5, 5, 300, 200, WS_CHILD | WS_VISIBLE, main->hwnd());
  ASSERT_NE(g->OpenWindow(inner->hwnd()), nullptr);
  g->ShowMessage("Hi", "Cap", MB_OK);
  EXPECT_EQ(shell.mLastOwner, main->hwnd());
  EXPECT_EQ(shell.mCalls.back(), "box Hi / Cap / 0");

  // The cached main window is gone: the owner is looked for again.
  g->CloseWindow();
  // Destroying both host windows leaves any remembered owner handle invalid. The next box must
  // find the fixture's host window instead.
  delete inner;
  delete main;
  ASSERT_NE(Open(), nullptr);
  g->ShowMessage("Hi", "Cap", MB_OK);
  EXPECT_EQ(shell.mLastOwner, host.hwnd());
}

TEST_F(WinServices, ClipboardTextAsUtf8)
{
  // Writes wide text to the system clipboard as CF_UNICODETEXT, counting the terminator in the
  // size. A null text leaves the clipboard emptied with no text format at all.
  auto put = [](const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text)
    {
      const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
      HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
      std::memcpy(GlobalLock(mem), text, bytes);
      GlobalUnlock(mem);
      SetClipboardData(CF_UNICODETEXT, mem);
    }
    CloseClipboard();
  };
  // Non-ASCII wide text must come back as its UTF-8 bytes. An empty string still succeeds, while
  // an empty clipboard returns false with an empty result.
  struct Case { const wchar_t* put; bool ok; const char* got; } cases[] = {
    { L"-12.5", true, "-12.5" },
    { L"Gr\u00fc\u00dfe \u2713", true, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93" },
    { L"", true, "" },
    { nullptr, false, "" },
  };
  for (const Case& c : cases)
  {
    put(c.put);
    WDL_String text("stale");
    EXPECT_EQ(g->GetClipboardText(&text), c.ok);
    EXPECT_STREQ(text.Get(), c.got);
  }
  // Open by someone else: no text, no failure beyond that.
  put(L"held");
  // The test holds the clipboard open through another window, so GetClipboardText cannot open it.
  ASSERT_TRUE(OpenClipboard(host.hwnd()));
  WDL_String text("stale");
  EXPECT_FALSE(g->GetClipboardText(&text));
  EXPECT_STREQ(text.Get(), "");
  CloseClipboard();
}

namespace
{
// A source-tree file as this Windows program sees it (Wine maps drive Z: to the root).
std::string SourceFile(const char* name)
{
  // A Unix-style absolute source path gets a drive prefix, so "/src/orv" and "bkg.png" give
  // "Z:/src/orv/bkg.png".
  std::string path = ORV_SOURCE_DIR;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return path + "/" + name;
}

// Number of pixels that differ between two bitmaps of the same size.
long DifferentPixels(LICE_IBitmap* a, LICE_IBitmap* b)
{
  // Pixels are indexed through each bitmap's own row span, which can exceed its width. Both
  // bitmaps must be at least as large as the first, which the caller ensures by checking sizes
  // first.
  long n = 0;
  const LICE_pixel* pa = a->getBits();
  const LICE_pixel* pb = b->getBits();
  for (int y = 0; y < a->getHeight(); ++y)
    for (int x = 0; x < a->getWidth(); ++x)
      n += pa[y * a->getRowSpan() + x] != pb[y * b->getRowSpan() + x];
  return n;
}
}  // namespace

// Every image of the editor's table, decoded from the module's resources,
// has the table's size and the pixels of its file in the source tree.
TEST_F(WinServices, ImagesFromTheModulesPngResources)
{
  // Each table entry is loaded twice, from its PNG file and from the module resource. The resource
  // must match the table's size, have a height divisible by its frame count, and be identical to
  // the file pixel for pixel.
  for (const EditorLayout::ImageInfo& image : EditorLayout::kImages)
  {
    std::unique_ptr<LICE_IBitmap> fromFile(LICE_LoadPNG(SourceFile(image.name).c_str()));
    ASSERT_NE(fromFile, nullptr) << image.name;
    std::unique_ptr<LICE_IBitmap> bm(g->LoadBitmapResource(image.id, image.name));
    ASSERT_NE(bm, nullptr) << image.id << " " << image.name;
    ASSERT_EQ(bm->getWidth(), image.width) << image.name;
    ASSERT_EQ(bm->getHeight(), image.height) << image.name;
    ASSERT_EQ(image.height % image.frames, 0) << image.name;
    ASSERT_NE(bm->getBits(), nullptr) << image.name;
    EXPECT_EQ(DifferentPixels(bm.get(), fromFile.get()), 0) << image.name;
  }

  // By extension, in any letter case; the id alone picks the resource.
  struct Case { int id; const char* name; bool found; int w, h; } cases[] = {
    { 100, "bkg.PNG", true, 800, 600 },
    { 101, "bkg.png", true, 64, 7680 },
    { 100, "bkg.jpg", false, 0, 0 },
    { 100, "bkg", false, 0, 0 },
    { 100, nullptr, false, 0, 0 },
    { 115, "none.png", false, 0, 0 },
  };
  // Only a name ending in ".png", in any letter case, is decoded. Other extensions, no extension
  // or a null name load nothing. The id picks the resource, so id 101 under the name "bkg.png"
  // yields a 64 x 7680 image, and the unknown id 115 fails.
  for (const Case& c : cases)
  {
    std::unique_ptr<LICE_IBitmap> bm(g->LoadBitmapResource(c.id, c.name));
    EXPECT_EQ(bm != nullptr, c.found) << c.id << " " << (c.name ? c.name : "(null)");
    if (!bm) continue;
    EXPECT_EQ(bm->getWidth(), c.w);
    EXPECT_EQ(bm->getHeight(), c.h);
  }
  // Without a module handle no resource can be found.
  g->mModule = nullptr;
  EXPECT_EQ(g->LoadBitmapResource(100, "bkg.png"), nullptr);
}
