#pragma once
// A Cocoa menu built from an IPopupMenu, submenus included; its items send
// OnMenuSelection: up the responder chain of the receiver view.
#include "platform/mac/AppKit.h"

class IPopupMenu;

class IGraphicsNSMenu_vDravoltOrvandel_rtas : public NSMenu
{
public:
  IGraphicsNSMenu_vDravoltOrvandel_rtas* initWithIPopupMenuAndReciever(IPopupMenu* menu, NSView* receiver);
  IPopupMenu* AssociatedIPopupMenu() const { return mIPopupMenu; }

private:
  IPopupMenu* mIPopupMenu = nullptr;
};
