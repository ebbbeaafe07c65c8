#pragma once
// A library view of the host's plug-in window. Views are made by class name
// from a description; the classes are registered by the process group.
#include <string>

#include "platform/rtas/RTASTypes.h"

class CPlugInView
{
public:
  typedef CPlugInView* (*Creator)();

  CPlugInView() = default;
  virtual ~CPlugInView() = default;
  CPlugInView(const CPlugInView&) = delete;
  CPlugInView& operator=(const CPlugInView&) = delete;

  void SetRect(const Rect& r) { mRect = r; }
  const Rect& GetRect() const { return mRect; }
  // The view's Boolean state (shown and taking events).
  void SetEnable(bool enabled) { mEnabled = enabled; }
  bool IsEnabled() const { return mEnabled; }

  // The process-wide list of view classes: name to creation function.
  static bool RegisterClass(const char* name, Creator creator);
  // A new view of the named class; null when the class is unknown or its creator fails.
  static CPlugInView* CreateOfClass(const std::string& name);
  static void ClearClasses();

private:
  Rect mRect;
  bool mEnabled = true;
};
