#pragma once
// Our stand-in for the Mac system calls the Mac editor makes (Carbon,
// CoreGraphics, CoreFoundation, Cocoa). Every call is appended to one record
// as a line "Name arg arg ..." that tests compare; the answers that would
// come from the system (window attributes, title-bar height, port bounds,
// menu choice, panel result, alert response, display scale ...) are scripted
// here. Everything runs on one thread, as the host's main thread would.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OpaqueWindowPtr;
struct OpaqueControlRef;
struct CGContext;
class NSWindow;

namespace MacStandIn
{
struct Script
{
  // System version for Gestalt('sysv'); 0 = the selector is not answered.
  int32_t systemVersion = 0x1068;
  bool systemProfileAvailable = true;
  // Device width of a 1 x 1 size in the drawing context (display scale).
  double displayScale = 1.0;
  bool imageCreateFails = false;
  // The current Cocoa graphics context's CoreGraphics context (null: none).
  CGContext* cocoaContext = nullptr;
  // Status of CallNextEventHandler.
  int32_t nextHandlerStatus = -9874;
  // The view under the mouse is the open text-entry field.
  bool mouseOverEntryField = false;
  // Carbon popup answer: the index (creation order since the popup began) of
  // the menu whose item is chosen, and the 1-based item; menu -1 = nothing.
  int popupMenu = -1, popupItem = 0;
  // Cocoa popup answer: item indices from the top menu down through submenus
  // (empty = nothing chosen).
  std::vector<int> cocoaPopupPath;
  // CFUserNotificationDisplayAlert response (0 default, 1 alternate, 2 other, 3 cancel).
  int alertResponse = 0;
  // Save/open panel: OK or cancel, and the chosen path.
  bool panelOK = false;
  std::string panelPath;
  // Bundles by identifier: the bundle folder; resources lie in resourcesFolder.
  struct Bundle
  {
    std::string path, executablePath, resourcesFolder;
  };
  std::map<std::string, Bundle> bundles;
  std::vector<std::string> desktopFolders { "/Users/me/Desktop" };
  std::vector<std::string> userAppSupport { "/Users/me/Library/Application Support" };
  std::vector<std::string> localAppSupport { "/Library/Application Support" };
  std::string homeFolder = "/Users/me";
  bool pasteboardHasText = false;
  std::string pasteboardText;
  bool workspaceOpens = true;
  // Cursor: position in display coordinates (origin at the bottom left).
  double mouseX = 0, mouseY = 0;
  int mainDisplayHeight = 900;
  bool cursorCallsFail = false;
  // Global position of every window's structure (screen pixels).
  int screenOriginX = 100, screenOriginY = 50;
  // The application's main window (key events passed on go there).
  NSWindow* mainWindow = nullptr;
};

Script& GetScript();
std::vector<std::string>& Calls();
void Log(const std::string& line);
void Logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Clears the record, the script, the menu list and the live objects counts.
void Reset();
// Releases the menus the menu list holds and empties it (Carbon.cpp).
void DropMenuList();
// Lines of the record that begin with prefix, in order.
std::vector<std::string> CallsStartingWith(const std::string& prefix);
// True when the lines appear in the record in this order (not necessarily adjacent).
bool HasSequence(const std::vector<std::string>& lines);

// Objects that are created and must be released; tests check these reach 0.
int LiveMenus();
int LiveCFObjects();
int LiveNSObjects();
int& LiveCounter(const char* kind);
} // namespace MacStandIn
