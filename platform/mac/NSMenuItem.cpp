/*
 * Builds items and manages the retained submenu. setSubmenu retains the new menu before releasing
 * the old one, so setting the same menu again never frees it.
 */
#include "platform/mac/NSMenuItem.h"
#include "platform/mac/NSMenu.h"

NSMenuItem* NSMenuItem::separatorItem()
{
  NSMenuItem* item = new NSMenuItem;
  item->mSeparator = true;
  return (NSMenuItem*) item->autorelease();
}

NSMenuItem* NSMenuItem::initWithTitle(NSString* title, SEL action, NSString*)
{
  mTitle = title ? title->str() : std::string();
  mAction = action;
  return this;
}

void NSMenuItem::setSubmenu(NSMenu* menu)
{
  if (menu) menu->retain();
  if (mSubmenu) mSubmenu->release();
  mSubmenu = menu;
}

NSMenuItem::~NSMenuItem()
{
  if (mSubmenu) mSubmenu->release();
}
