#pragma once
// The view a Cocoa popup menu pops up for; it catches the chosen item.
#include "platform/mac/AppKit.h"

class IGraphicsMenuRcvr_vDravoltOrvandel_rtas : public NSView
{
public:
  // The item chosen, nil until then.
  NSMenuItem* MenuItem() const { return nsMenuItem; }
  void OnMenuSelection(NSMenuItem* sender) { nsMenuItem = sender; }
  bool performSelector(SEL selector, NSObject* argument) override;

private:
  NSMenuItem* nsMenuItem = nullptr;
};
