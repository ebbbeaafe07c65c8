/*
 * A menu item whose title, action, state and flags are plain fields. Its owning-menu and submenu
 * pointers are private, so only NSMenu sets the back-pointer.
 */
#pragma once
// One menu item: title, action, state, enabling, indentation, submenu (retained).
#include <string>
#include "platform/mac/NSString.h"

class NSMenu;

class NSMenuItem : public NSObject
{
public:
  static NSMenuItem* separatorItem();
  NSMenuItem* initWithTitle(NSString* title, SEL action, NSString* keyEquivalent);
  NSString* title() const { return NSString::stringWithUTF8String(mTitle.c_str()); }
  SEL action() const { return mAction; }
  NSMenu* menu() const { return mMenu; }
  NSMenu* submenu() const { return mSubmenu; }
  // The item retains the submenu.
  void setSubmenu(NSMenu* menu);
  void setIndentationLevel(int level) { mIndent = level; }
  void setState(int state) { mState = state; }
  void setEnabled(bool on) { mEnabled = on; }
  bool isSeparatorItem() const { return mSeparator; }
  ~NSMenuItem() override;

  std::string mTitle;
  SEL mAction = nullptr;
  int mIndent = 0, mState = 0;
  bool mEnabled = true, mSeparator = false;

private:
  // Back-pointer, not retained; NSMenu sets it in addItem and clears it in its destructor.
  NSMenu* mMenu = nullptr;
  // Retained through setSubmenu and released in the destructor.
  NSMenu* mSubmenu = nullptr;
  friend class NSMenu;
};
// Values for setState; mState stores any int unchecked.
enum { NSOffState = 0, NSOnState = 1 };
