/*
 * Provides IGraphicsMac's platform side for either a Cocoa view or a Carbon host. OpenWindow first
 * calls CloseWindow, then creates one of the two, and most calls check mCocoaView or mCarbonHost
 * to choose a path. CopyToScreen wraps the LICE back buffer in a CGImage in the display colour
 * space, first doubling the pixels when the context maps one unit to about two device pixels.
 * OpenChildWindow puts the Cocoa view in a borderless child of a Carbon host window, and
 * CloseChildWindows tears that pair down. The rest wraps system services: alerts, file panels,
 * folders, URLs, the clipboard, cursor hiding, tooltips and PNG resources from the plug-in bundle.
 */
#include "graphics/mac/IGraphicsMac.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include "graphics/IControl.h"
#include "graphics/mac/CustomCocoaWindow_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsCarbon.h"
#include "graphics/mac/IGraphicsCocoa_vDravoltOrvandel_rtas.h"
#include "graphics/mac/MacEditorLogic.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/lice.h"

namespace
{
// The back buffer holds native 32-bit words 0xAARRGGBB; CoreGraphics reads
// them as words of the host's byte order whose first (alpha) part is skipped.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const CGBitmapInfo kBackBufferInfo = kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrderDefault;
#else
const CGBitmapInfo kBackBufferInfo = kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little;
#endif

} // namespace

NSString* MakeNSStringUTF8(const char* text) { return NSString::stringWithUTF8String(text); }

IGraphicsMac::IGraphicsMac(IPlugBase* plug, int width, int height, int fps) : IGraphics(plug, width, height, fps)
{
  // Loads Cocoa so its classes work inside a Carbon host application.
  NSApplicationLoad();
}

IGraphicsMac::~IGraphicsMac()
{
  // CloseChildWindows calls CloseWindow itself, so the CloseWindow that follows finds nothing left
  // to close.
  if (mChildHostWindow) CloseChildWindows();
  CloseWindow();
  if (mDisplayColorSpace) CGColorSpaceRelease(mDisplayColorSpace);
  mDisplayColorSpace = nullptr;
  mDoubledPixels.Free();
}

// ---- Drawing

CGColorSpaceRef IGraphicsMac::DisplayColorSpace()
{
  // The colour space is created once, kept until the destructor releases it.
  if (mDisplayColorSpace) return mDisplayColorSpace;
  int32_t version = 0;
  // A failed version query takes 0x1040, which falls below the 0x1070 test, so the device RGB
  // space is used.
  if (Gestalt(gestaltSystemVersion, &version) != noErr) version = 0x1040;
  if (version >= 0x1070)
  {
    CMProfileRef profile = nullptr;
    if (CMGetSystemProfile(&profile) == 0 && profile)
    {
      mDisplayColorSpace = CGColorSpaceCreateWithPlatformColorSpace(profile);
      CMCloseProfile(profile);
    }
  }
  // The fallback also covers a newer system where the system profile cannot be read.
  if (!mDisplayColorSpace) mDisplayColorSpace = CGColorSpaceCreateDeviceRGB();
  return mDisplayColorSpace;
}

bool IGraphicsMac::CopyToScreen(IRECT*)
{
  NSAutoreleasePool pool;
  CGContextRef ctx = nullptr;
  // The Cocoa path draws into the context that is current during drawRect, and the Carbon path
  // draws into the host's context.
  if (mCocoaView)
  {
    if (NSGraphicsContext* current = NSGraphicsContext::currentContext())
      ctx = (CGContextRef) NSGraphicsContext::graphicsContextWithGraphicsPort(current->graphicsPort(), true)
              ->graphicsPort();
  }
  else if (mCarbonHost)
  {
    ctx = mCarbonHost->DrawContext();
  }
  // Without a context or a back buffer, nothing is drawn and false is returned.
  if (!ctx || !mBackBuffer) return false;

  CGColorSpaceRef space = DisplayColorSpace();
  const LICE_pixel* bits = mBackBuffer->getBits();
  const int W = mBackBuffer->getWidth(), H = mBackBuffer->getHeight(), S = mBackBuffer->getRowSpan();
  const LICE_pixel* pixels = bits;
  int imageW = W, imageH = H;
  size_t rowBytes = (size_t) S * 4;

  // Converting a 1x1 size to device space tells the scale; a width above 1.9 means a doubled
  // backing.
  if (CGContextConvertSizeToDeviceSpace(ctx, CGSizeMake(1, 1)).width > 1.9)
  {
    const int S2 = MacEditorLogic::DoubledRowSpan(W);
    // The size in bytes is 2H rows times S2 pixels times 4 bytes, which is H*S2*8, plus 32 bytes
    // of room for alignment. For example, H 300 and S2 200 need 480032 bytes. A size above INT_MAX
    // keeps the single-size image.
    const long long want = (long long) H * S2 * 8 + 32;
    if (want <= INT_MAX)
    {
      mDoubledPixels.Resize((int) want);
      // A failed resize leaves a different size, and the undoubled pixels are drawn instead.
      if (mDoubledPixels.GetSize() == (int) want)
      {
        const uintptr_t base = (uintptr_t) mDoubledPixels.Get();
        // Rounds the start up to a 32-byte boundary; for example, a base ending in 0x1004 becomes
        // 0x1020.
        LICE_pixel* aligned = (LICE_pixel*) ((base + 31) & ~(uintptr_t) 31);
        MacEditorLogic::DoublePixels(bits, W, H, S, aligned, S2);
        pixels = aligned;
        imageW = 2 * W;
        imageH = 2 * H;
        rowBytes = (size_t) S2 * 4;
      }
    }
  }

  // The provider points at the pixels without copying them and has no release callback, so the
  // buffer stays owned by the back buffer or mDoubledPixels.
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels, rowBytes * (size_t) imageH, nullptr);
  CGImageRef image = CGImageCreate((size_t) imageW, (size_t) imageH, 8, 32, rowBytes, space, kBackBufferInfo,
                                   provider, nullptr, false, kCGRenderingIntentDefault);
  CGDataProviderRelease(provider);
  if (!image) return false;
  // The target rectangle stays W x H in user space, so a doubled image fills the same area at
  // device resolution.
  CGContextDrawImage(ctx, CGRectMake(0, 0, W, H), image);
  CGImageRelease(image);
  return true;
}

bool IGraphicsMac::MeasureText(IText* text, const char* str, IRECT* area)
{
  NSAutoreleasePool pool;
  // The pool drains any autoreleased objects created during the base class's measurement.
  return IGraphics::MeasureText(text, str, area);
}

// ---- Window state

const char* IGraphicsMac::GetDrawingAPIName()
{
  if (mCarbonHost) return mCarbonHost->IsComposited() ? "Carbon Composited GUI" : "Carbon Non-Composited GUI";
  return "Cocoa GUI";
}

void* IGraphicsMac::OpenWindow(void* parentView)
{
  // Any window already open is closed first.
  CloseWindow();
  NSAutoreleasePool pool;
  // mCocoaView holds the reference from creation, and CloseWindow releases it.
  IGraphicsCocoa_vDravoltOrvandel_rtas* view = (new IGraphicsCocoa_vDravoltOrvandel_rtas)->initWithIGraphics(this);
  mCocoaView = view;
  // With no parent, the view is left unattached and only returned to the caller.
  if (parentView) static_cast<NSView*>(parentView)->addSubview(view);
  UpdateTooltips();
  return view;
}

void* IGraphicsMac::OpenWindow(void* window, void* parentControl, short x, short y)
{
  CloseWindow();
  if (!window) return nullptr;
  // The Carbon host is given the editor offsets, and the caller receives its pane.
  mCarbonHost = new IGraphicsCarbon(this, (WindowRef) window, (ControlRef) parentControl, x, y);
  return mCarbonHost->Pane();
}

void IGraphicsMac::CloseWindow()
{
  if (mCarbonHost)
  {
    // The pointer is cleared before the delete, so calls made during teardown see no host.
    IGraphicsCarbon* host = mCarbonHost;
    mCarbonHost = nullptr;
    delete host;
  }
  else if (mCocoaView)
  {
    IGraphicsCocoa_vDravoltOrvandel_rtas* view = mCocoaView;
    mCocoaView = nullptr;
    view->removeAllToolTips();
    view->killTimer();
    // Detaching the editor first makes removeFromSuperview skip calling CloseWindow again. When
    // removal started in removeFromSuperview, the editor is already detached and only the release
    // is left.
    if (view->mGraphics == this)
    {
      view->mGraphics = nullptr;
      view->removeFromSuperview();
    }
    view->release();
  }
}

void* IGraphicsMac::GetWindow() { return mCocoaView; }

void IGraphicsMac::OpenChildWindow(void* hostWindow)
{
  if (!hostWindow) return;
  NSAutoreleasePool pool;
  // The Carbon window is wrapped as an NSWindow and retained; mChildHostWindow keeps it until
  // CloseChildWindows.
  NSWindow* host = NSWindow::windowWithWindowRef((WindowRef) hostWindow);
  host->retain();
  host->setCanHide(true);
  host->setReleasedWhenClosed(true);

  const NSRect frame = host->frame();
  // The child is centred horizontally when the host is wider; for example, a 600-wide host and a
  // 400-wide editor give an x of origin plus 100. A narrower host aligns the child to the left
  // edge.
  const double x = frame.origin.x + (frame.size.width > mWidth ? std::floor((frame.size.width - mWidth) * 0.5) : 0.0);
  NSWindow* child = (new CustomCocoaWindow_vDravoltOrvandel_rtas)
                      ->initWithContentRect(NSMakeRect(x, frame.origin.y, mWidth, mHeight),
                                            NSWindow::NSBorderlessWindowMask, NSWindow::NSBackingStoreBuffered, false);
  child->setOpaque(true);
  child->setCanHide(true);
  child->setHasShadow(false);
  child->setReleasedWhenClosed(true);

  // The editor's view goes into the child's content view.
  OpenWindow(child->contentView());

  // The host window holds the child from here; the child's own reference
  // goes when it is closed.
  host->addChildWindow(child, NSWindow::NSWindowAbove);
  host->orderFront(nullptr);
  host->display();
  // The child is ordered front after 0.05 seconds rather than straight away.
  child->performSelectorAfterDelay("orderFront:", nullptr, 0.05);
  mChildHostWindow = host;
}

void IGraphicsMac::CloseChildWindows()
{
  if (!mChildHostWindow) return;
  NSAutoreleasePool pool;
  NSWindow* host = mChildHostWindow;
  mChildHostWindow = nullptr;
  // The host's first child window is taken to be the editor's child.
  NSWindow* child = host->childWindows().empty() ? nullptr : host->childWindows().front();
  // The view is detached and closed before either window is ordered out or closed.
  CloseWindow();
  if (child) child->orderOut(nullptr);
  host->orderOut(nullptr);
  if (child)
  {
    child->close();
    host->removeChildWindow(child);
  }
  host->close();
}

void IGraphicsMac::Resize(int width, int height)
{
  // Resizing to the current size does nothing.
  if (width == mWidth && height == mHeight) return;
  IGraphics::Resize(width, height);
  // The base step may have closed the window (a host that reopens it).
  if (mCarbonHost)
    mCarbonHost->Resize(width, height);
  else if (mCocoaView)
    mCocoaView->setFrameSize(NSMakeSize(width, height));
}

// ---- Messages, menus and text entry

int IGraphicsMac::ShowMessage(const char* text, const char* caption, int type)
{
  // NoCopy with kCFAllocatorNull makes the strings borrow the caller's bytes, which stay valid for
  // the whole call; the bytes are read as MacRoman.
  CFStringRef message = CFStringCreateWithCStringNoCopy(nullptr, text ? text : "", kCFStringEncodingMacRoman,
                                                        kCFAllocatorNull);
  CFStringRef header = CFStringCreateWithCStringNoCopy(nullptr, caption ? caption : "", kCFStringEncodingMacRoman,
                                                       kCFAllocatorNull);
  CFStringRef defaultButton = nullptr, alternateButton = nullptr, otherButton = nullptr;
  // Type 3 shows Yes, No and Cancel, type 4 shows Yes and No, and type 1 adds a Cancel beside the
  // default button. Any other type shows only the default button, with its system label.
  if (type == 3 || type == 4)
  {
    defaultButton = CFStringCreateWithCString(nullptr, "Yes", kCFStringEncodingUTF8);
    alternateButton = CFStringCreateWithCString(nullptr, "No", kCFStringEncodingUTF8);
    if (type == 3) otherButton = CFStringCreateWithCString(nullptr, "Cancel", kCFStringEncodingUTF8);
  }
  else if (type == 1)
  {
    alternateButton = CFStringCreateWithCString(nullptr, "Cancel", kCFStringEncodingUTF8);
  }
  CFOptionFlags response = 0;
  const SInt32 status = CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr,
                                                       nullptr, header, message, defaultButton, alternateButton,
                                                       otherButton, &response);
  // Every string created is released, and the null button strings are skipped.
  for (CFStringRef s : { message, header, defaultButton, alternateButton, otherButton })
    if (s) CFRelease(s);
  // A failed display returns 0.
  if (status != 0) return 0;
  // The low two bits of the response give the button pressed, which AlertResult maps according to
  // the type.
  return MacEditorLogic::AlertResult(type, (int) (response & 3));
}

IPopupMenu* IGraphicsMac::CreateIPopupMenu(IPopupMenu* menu, IRECT* area)
{
  // Capture and the last mouse position are reset even when no menu is shown.
  mCaptureIdx = -1;
  mLastMouseX = mLastMouseY = -1;
  if (!menu || !area) return nullptr;
  if (mCocoaView)
  {
    const MacEditorLogic::ViewRect v = MacEditorLogic::ToViewRect(*area, mHeight);
    return mCocoaView->createIPopupMenu(menu, NSMakeRect(v.x, v.y, v.w, v.h));
  }
  if (mCarbonHost) return mCarbonHost->CreateIPopupMenu(menu, area);
  return nullptr;
}

void IGraphicsMac::CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                                   IParam* param)
{
  // A null area does nothing in either mode.
  if (!area) return;
  if (mCocoaView)
  {
    const MacEditorLogic::ViewRect v = MacEditorLogic::ToViewRect(*area, mHeight);
    mCocoaView->createTextEntry(control, param, text, initialText, NSMakeRect(v.x, v.y, v.w, v.h));
  }
  else if (mCarbonHost)
  {
    mCarbonHost->CreateTextEntry(control, text, area, initialText, param);
  }
}

void IGraphicsMac::CancelTextEntry()
{
  // The Carbon path discards the text. The Cocoa path removes the field without passing its text
  // to the control.
  if (mCarbonHost)
    mCarbonHost->EndUserInput(false);
  else if (mCocoaView)
    mCocoaView->endUserInput();
}

int IGraphicsMac::HostShortcutParam(int x, int y) { return FindParamUnderPoint(x, y); }

// ---- Folders, files, web pages, clipboard

void IGraphicsMac::GetHostFolder(WDL_String* path)
{
  NSAutoreleasePool pool;
  // When the bundle or its executable cannot be found, path is left unchanged.
  NSBundle* bundle = NSBundle::bundleWithIdentifier(MakeNSStringUTF8(mBundleIdentifier.Get()));
  NSString* exe = bundle ? bundle->executablePath() : nullptr;
  if (exe) path->Set(exe->UTF8String());
}

void IGraphicsMac::GetPluginFolder(WDL_String* path)
{
  NSAutoreleasePool pool;
  NSBundle* bundle = NSBundle::bundleWithIdentifier(MakeNSStringUTF8(mBundleIdentifier.Get()));
  NSString* bundlePath = bundle ? bundle->bundlePath() : nullptr;
  if (!bundlePath) return;
  // This is the folder that contains the bundle, with a trailing slash; for example, /a/b/X.bundle
  // gives /a/b/.
  path->Set(bundlePath->stringByDeletingLastPathComponent()->UTF8String());
  path->Append("/");
}

void IGraphicsMac::GetDesktopFolder(WDL_String* path)
{
  NSAutoreleasePool pool;
  const std::vector<NSString*> paths = NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, true);
  if (!paths.empty()) path->Set(paths.front()->UTF8String());
}

void IGraphicsMac::GetAppDataFolder(WDL_String* path, bool allUsers)
{
  NSAutoreleasePool pool;
  const std::vector<NSString*> paths = NSSearchPathForDirectoriesInDomains(
    NSApplicationSupportDirectory, allUsers ? NSLocalDomainMask : NSUserDomainMask, true);
  if (!paths.empty()) path->Set(paths.front()->UTF8String());
}

void IGraphicsMac::GetUserDataFolder(WDL_String* path)
{
  NSAutoreleasePool pool;
  path->Set(NSHomeDirectory()->UTF8String());
  // The home folder plus /Music, whether or not it exists.
  path->Append("/Music");
}

void IGraphicsMac::AskForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions)
{
  if (!file) return;
  // With no window open, the result is cleared and no panel is shown.
  if (!IsWindowOpen())
  {
    file->Set("");
    return;
  }
  NSAutoreleasePool pool;
  NSString* defaultName = MakeNSStringUTF8(file->Get());
  NSString* defaultFolder = nullptr;
  // An empty or missing folder falls back to ~/Desktop, which is also written back into folder.
  if (folder && folder->GetLength())
  {
    defaultFolder = MakeNSStringUTF8(folder->Get());
  }
  else
  {
    defaultFolder = MakeNSStringUTF8("~/Desktop");
    if (folder) folder->Set("~/Desktop");
  }
  // Cleared before the panel is shown, so a cancel leaves file empty.
  file->Set("");

  std::vector<NSString*> types;
  // Extensions are separated by spaces, and empty pieces are skipped; for example, "wav  aif"
  // gives two types.
  if (extensions)
    for (NSString* t : MakeNSStringUTF8(extensions)->componentsSeparatedByString(" "))
      if (t->length()) types.push_back(t);

  NSSavePanel* panel = nullptr;
  int result = NSCancelButton;
  // Action 1 shows a save panel, and any other action shows an open panel for files only.
  if (action == 1)
  {
    panel = NSSavePanel::savePanel();
    panel->setAllowedFileTypes(types);
    panel->setAllowsOtherFileTypes(false);
    result = panel->runModalForDirectory(defaultFolder, defaultName);
  }
  else
  {
    NSOpenPanel* open = NSOpenPanel::openPanel();
    open->setCanChooseFiles(true);
    open->setCanChooseDirectories(false);
    open->setResolvesAliases(true);
    result = open->runModalForDirectory(defaultFolder, defaultName, types);
    panel = open;
  }
  if (result != NSOKButton) return;
  NSString* chosen = panel->filename();
  if (!chosen) return;
  file->Set(chosen->UTF8String());
  if (folder)
  {
    // On success, folder becomes the chosen file's folder, with a trailing slash.
    folder->Set(chosen->stringByDeletingLastPathComponent()->UTF8String());
    folder->Append("/");
  }
}

// No colour picker is offered; the answer is always false.
bool IGraphicsMac::AskForColor(IColor*, const char*) { return false; }

bool IGraphicsMac::OpenURL(const char* url, const char*, const char*, const char*)
{
  if (!url) return false;
  NSAutoreleasePool pool;
  NSString* text = MakeNSStringUTF8(url);
  // Text containing "http" anywhere is opened as a URL, and anything else as a file path.
  NSURL* address = std::strstr(url, "http") ? NSURL::URLWithString(text) : NSURL::fileURLWithPath(text);
  if (!address) return false;
  return NSWorkspace::sharedWorkspace()->openURL(address);
}

bool IGraphicsMac::GetClipboardText(WDL_String* text)
{
  NSAutoreleasePool pool;
  NSString* s = NSPasteboard::generalPasteboard()->stringForType(NSStringPboardType);
  // With no string on the pasteboard, text becomes empty and false is returned.
  text->Set(s ? s->UTF8String() : "");
  return s != nullptr;
}

// ---- Cursor and tooltips

void IGraphicsMac::HideMouseCursor()
{
  if (mCursorIsHidden) return;
  const CGDirectDisplayID display = CGMainDisplayID();
  // The hidden flag is set only when hiding succeeds, but the position is saved in either case.
  if (CGDisplayHideCursor(display) == 0) mCursorIsHidden = true;
  const NSPoint p = NSEvent::mouseLocation();
  mSavedCursorX = (int) p.x;
  // Cocoa measures y up from the bottom, while the display counts down from the top; for example,
  // on a display 900 high, a y of 100 becomes 800.
  mSavedCursorY = (int) ((double) CGDisplayPixelsHigh(display) - p.y);
}

void IGraphicsMac::ShowMouseCursor()
{
  if (!mCursorIsHidden) return;
  const CGDirectDisplayID display = CGMainDisplayID();
  // The cursor goes back to where it was hidden before it is shown again.
  CGDisplayMoveCursorToPoint(display, CGPointMake(mSavedCursorX, mSavedCursorY));
  if (CGDisplayShowCursor(display) == 0) mCursorIsHidden = false;
}

void IGraphicsMac::UpdateTooltips()
{
  // Tooltips are registered only for the Cocoa view, and only while they are switched on.
  if (!mCocoaView || !mTooltipsOn) return;
  NSAutoreleasePool pool;
  // All existing rectangles are removed, so the registered set always matches the controls as they
  // are now.
  mCocoaView->removeAllToolTips();
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* c = GetControl(i);
    // Only visible controls with a non-empty tooltip and a non-empty hit rectangle get a
    // rectangle.
    if (c->mTooltip && *c->mTooltip && !c->IsHidden() && !c->mHitRect.Empty())
      mCocoaView->registerToolTip(&c->mHitRect);
  }
}

// ---- Images

LICE_IBitmap* IGraphicsMac::LoadBitmapResource(int, const char* fileName)
{
  if (!fileName) return nullptr;
  NSAutoreleasePool pool;
  const char* dot = std::strrchr(fileName, '.');
  // The extension is compared case-insensitively with png, and a name without a dot is compared
  // whole.
  if (strcasecmp(dot ? dot + 1 : fileName, "png") != 0) return nullptr;
  NSBundle* bundle = NSBundle::bundleWithIdentifier(MakeNSStringUTF8(mBundleIdentifier.Get()));
  // Folder parts and the extension are dropped, so the resource is looked up by its bare name in
  // the bundle.
  NSString* name = MakeNSStringUTF8(fileName)->lastPathComponent()->stringByDeletingPathExtension();
  if (!bundle || !name) return nullptr;
  NSString* path = bundle->pathForResource(name, MakeNSStringUTF8("png"));
  if (!path || !*path->UTF8String()) return nullptr;
  LICE_MemBitmap* image = new LICE_MemBitmap;
  // A failed load frees the bitmap and returns null; on success, the caller owns the bitmap.
  if (!LICE_LoadPNG(path->UTF8String(), image))
  {
    delete image;
    return nullptr;
  }
  return image;
}
