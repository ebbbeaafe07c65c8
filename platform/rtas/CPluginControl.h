#pragma once
// One library control of a process: a four-character ID, a name (forms
// separated by newlines, longest first), an automatable flag and the 32-bit
// control value the host stores and automates. The host's value range is
// the whole signed 32-bit range; each control class maps its own values onto it.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/rtas/RTASTypes.h"

class CPluginControl
{
public:
  CPluginControl(OSType id, const char* name, bool automatable);
  virtual ~CPluginControl() = default;
  CPluginControl(const CPluginControl&) = delete;
  CPluginControl& operator=(const CPluginControl&) = delete;

  OSType GetID() const { return mID; }
  const char* GetName() const { return mName.c_str(); }
  bool IsAutomatable() const { return mAutomatable; }

  // The current 32-bit value; written by the host's control calls and by the
  // plug-in's SetControlValue, read by the render thread.
  int32_t GetValue() const { return mValue.load(std::memory_order_relaxed); }
  void SetValue(int32_t value) { mValue.store(value, std::memory_order_relaxed); }
  virtual int32_t GetDefaultValue() const = 0;
  // The display text of a 32-bit value (bounded copy into out).
  virtual void GetValueString(int32_t value, char* out, int outSize) const = 0;

  // A fraction 0..1 onto the 32-bit range and back (clamped; NaN gives 0).
  static int32_t FractionToControl(double fraction);
  static double ControlToFraction(int32_t value);

private:
  OSType mID;
  std::string mName;
  bool mAutomatable;
  std::atomic<int32_t> mValue { 0 };
};
