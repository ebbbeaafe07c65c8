// IPopupMenu members of the RTAS Windows module: inserting items, item
// texts and check marks.
#include "framework/IPlugStructs.h"

namespace
{
IPopupMenuItem* Insert(WDL_PtrList<IPopupMenuItem>* items, IPopupMenuItem* item, int position)
{
  const int n = items->GetSize();
  // With n items, -1 or any position at or past n appends, and other negatives insert at the
  // front: with 3 items, 5 appends and -4 goes first.
  if (position == -1 || position >= n) return items->Add(item);
  return items->Insert(position < 0 ? 0 : position, item);
}
}  // namespace

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int position, int flags)
{
  // A null text becomes an empty one.
  return Insert(&mMenuItems, new IPopupMenuItem(text ? text : "", flags), position);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int position, IPopupMenu* submenu)
{
  IPopupMenuItem* item = new IPopupMenuItem(text ? text : "");
  item->SetSubmenu(submenu);
  return Insert(&mMenuItems, item, position);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu)
{
  // Appends, since -1 means the end.
  return AddItem(text, -1, submenu);
}

IPopupMenuItem* IPopupMenu::AddSeparator(int position)
{
  return AddItem("", position, (int) IPopupMenuItem::kItemSeparator);
}

const char* IPopupMenu::ItemText(int index) const
{
  // An index the list does not hold gets null from Get, hence the empty text.
  const IPopupMenuItem* item = mMenuItems.Get(index);
  return item ? item->GetText() : "";
}

bool IPopupMenu::SetItemChecked(int index, bool checked)
{
  IPopupMenuItem* item = mMenuItems.Get(index);
  if (!item) return false;
  item->SetChecked(checked);
  return true;
}

void IPopupMenu::CheckOnly(int index)
{
  // Unchecks every other item; an index outside the list clears every check mark.
  for (int i = 0; i < mMenuItems.GetSize(); ++i) mMenuItems.Get(i)->SetChecked(i == index);
}

bool IPopupMenu::IsItemChecked(int index) const
{
  const IPopupMenuItem* item = mMenuItems.Get(index);
  return item && item->GetChecked();
}
