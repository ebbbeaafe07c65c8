/*
 * Keeps a menu's items in order, each retained and pointing back at the menu. A context menu is
 * played by walking the script's index path through submenus. The destructor clears those
 * back-pointers before releasing the items.
 */
#include "platform/mac/NSMenu.h"
#include "platform/mac/MacStandIn.h"

NSMenu* NSMenu::initWithTitle(NSString*) { return this; }

void NSMenu::addItem(NSMenuItem* item)
{
  item->retain();
  item->mMenu = this;
  mItems.push_back(item);
}

NSMenuItem* NSMenu::addItemWithTitle(NSString* title, SEL action, NSString* keyEquivalent)
{
  NSMenuItem* item = (new NSMenuItem)->initWithTitle(title, action, keyEquivalent);
  addItem(item);
  // Drops the creation reference; the menu's retain keeps the returned item alive.
  item->release();
  return item;
}

int NSMenu::indexOfItem(NSMenuItem* item) const
{
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i] == item) return (int) i;
  return -1;
}

void NSMenu::popUpContextMenu(NSMenu* menu, NSEvent* event, NSView* view)
{
  MacStandIn::Logf("NSMenu popUpContextMenu %g %g", event ? event->mLocation.x : 0.0,
                   event ? event->mLocation.y : 0.0);
  const std::vector<int>& path = MacStandIn::GetScript().cocoaPopupPath;
  NSMenu* m = menu;
  NSMenuItem* chosen = nullptr;
  // The walk ends early when an item has no submenu. For example, path {1,0} picks item 1 and
  // stops there if item 1 has no submenu.
  for (size_t i = 0; i < path.size() && m; ++i)
  {
    // An out-of-range index aborts the popup without performing anything.
    if (path[i] < 0 || path[i] >= m->numberOfItems()) return;
    chosen = m->itemAtIndex(path[i]);
    m = chosen->submenu();
  }
  if (chosen && chosen->action() && chosen->mEnabled && view) view->tryToPerform(chosen->action(), chosen);
}

NSMenu::~NSMenu()
{
  for (NSMenuItem* item : mItems)
  {
    item->mMenu = nullptr;
    item->release();
  }
}
