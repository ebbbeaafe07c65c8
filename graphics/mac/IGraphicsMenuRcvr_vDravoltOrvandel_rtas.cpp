/*
 * Records the menu item chosen when the OnMenuSelection: message arrives; any other selector, or
 * none, answers false.
 */
#include "graphics/mac/IGraphicsMenuRcvr_vDravoltOrvandel_rtas.h"
#include <cstring>

bool IGraphicsMenuRcvr_vDravoltOrvandel_rtas::performSelector(SEL selector, NSObject* argument)
{
  if (!selector || std::strcmp(selector, "OnMenuSelection:") != 0) return false;
  OnMenuSelection(dynamic_cast<NSMenuItem*>(argument));
  return true;
}
