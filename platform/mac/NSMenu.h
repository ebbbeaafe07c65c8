#pragma once
// A menu of retained items; popping it up follows the scripted choice.
#include <vector>
#include "platform/mac/NSEvent.h"
#include "platform/mac/NSMenuItem.h"
#include "platform/mac/NSView.h"

class NSMenu : public NSObject
{
public:
  NSMenu* initWithTitle(NSString* title);
  void setAutoenablesItems(bool on) { mAutoenables = on; }
  bool autoenablesItems() const { return mAutoenables; }
  // The menu retains the item.
  void addItem(NSMenuItem* item);
  // A new item with title, action and key equivalent, added and answered.
  NSMenuItem* addItemWithTitle(NSString* title, SEL action, NSString* keyEquivalent);
  int numberOfItems() const { return (int) mItems.size(); }
  NSMenuItem* itemAtIndex(int i) const { return mItems[(size_t) i]; }
  int indexOfItem(NSMenuItem* item) const;
  // Tracks the menu for view; the chosen item's action goes up the view's
  // responder chain with the item as sender.
  static void popUpContextMenu(NSMenu* menu, NSEvent* event, NSView* view);
  ~NSMenu() override;

private:
  std::vector<NSMenuItem*> mItems;
  bool mAutoenables = true;
};
