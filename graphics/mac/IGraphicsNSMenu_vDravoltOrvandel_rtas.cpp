/*
 * Builds a Cocoa menu that mirrors an IPopupMenu, recursing into submenus with the same receiver.
 * Each item becomes one of three things: a holder for its submenu, a separator, or an action item
 * whose check mark, indentation and enabled state come from its flags. Titles come from
 * MacEditorLogic::MenuItemText, so the numbering prefixes match the other menu forms. A null menu
 * gives an empty menu.
 */
#include "graphics/mac/IGraphicsNSMenu_vDravoltOrvandel_rtas.h"
#include "framework/IPlugStructs.h"
#include "graphics/mac/IGraphicsMac.h"
#include "graphics/mac/MacEditorLogic.h"

IGraphicsNSMenu_vDravoltOrvandel_rtas* IGraphicsNSMenu_vDravoltOrvandel_rtas::initWithIPopupMenuAndReciever(
  IPopupMenu* menu, NSView* receiver)
{
  initWithTitle(MakeNSStringUTF8(""));
  setAutoenablesItems(false);
  for (int i = 0; menu && i < menu->GetNItems(); ++i)
  {
    const IPopupMenuItem* item = menu->GetItem(i);
    WDL_String text;
    MacEditorLogic::MenuItemText(menu, i, &text);
    NSString* title = MakeNSStringUTF8(text.Get());
    const int flags = item->GetFlags();
    // A submenu wins over the separator flag. Its holder item has no action, so only leaf items
    // can report a selection.
    if (item->GetSubmenu())
    {
      NSMenuItem* holder = addItemWithTitle(title, nullptr, MakeNSStringUTF8(""));
      IGraphicsNSMenu_vDravoltOrvandel_rtas* sub =
        (new IGraphicsNSMenu_vDravoltOrvandel_rtas)->initWithIPopupMenuAndReciever(item->GetSubmenu(), receiver);
      holder->setSubmenu(sub);
      sub->release();
    }
    else if (flags & IPopupMenuItem::kItemSeparator)
    {
      addItem(NSMenuItem::separatorItem());
    }
    else
    {
      NSMenuItem* entry = addItemWithTitle(title, "OnMenuSelection:", MakeNSStringUTF8(""));
      // An inactive item is a heading: indented and not selectable.
      const bool inactive = (flags & IPopupMenuItem::kItemInactive) != 0;
      if (inactive) entry->setIndentationLevel(1);
      entry->setState((flags & IPopupMenuItem::kItemChecked) ? NSOnState : NSOffState);
      entry->setEnabled(!(flags & IPopupMenuItem::kItemDisabled) && !inactive);
    }
  }
  // The source menu is recorded only after the items are built, and AssociatedIPopupMenu answers
  // it.
  mIPopupMenu = menu;
  return this;
}
