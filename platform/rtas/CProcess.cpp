/*
 * Base of every process: owns its controls, addressed by 1-based index, and forwards the plug-in's
 * value changes, touches and releases to optional host callbacks tagged with the process's host
 * ID. HostInitialize must run first, since it records channel counts and rate and then calls
 * CreateControls. Host writes go through HostSetControlValue, which also updates the master bypass
 * flag and calls OnControlValueChanged, while SetControlValue writes and reports to the host. A
 * process-wide current resource file is switched and restored in nested pairs.
 */
#include "platform/rtas/CProcess.h"

#include <atomic>
#include <mutex>

#include "platform/rtas/DAEHost.h"

namespace
{
// Each new process takes the next ID from 0x1000; the atomic increment keeps IDs distinct across
// threads.
std::atomic<int32_t> gNextHostID { 0x1000 };

// The resource files: 0 stands for the host's own, 1 for the plug-in's.
std::mutex gResLock;
int16_t gCurrentResFile = 0;
// Nesting depth of resource-file uses, shared by all processes under gResLock.
int gResUses = 0;
constexpr int16_t kPlugInResFile = 1;
}  // namespace

CProcess::CProcess() : mHostID(gNextHostID++) {}

CProcess::~CProcess() = default;

int CProcess::AddControl(CPluginControl* control)
{
  if (!control) return 0;
  mControls.emplace_back(control);
  // Returns the new 1-based index, so the first control gets 1; 0 means a null control was
  // refused.
  return (int) mControls.size();
}

CPluginControl* CProcess::GetControl(int32_t index) const
{
  // Index 0 and anything past the count give null.
  return (index >= 1 && index <= (int32_t) mControls.size()) ? mControls[(size_t) index - 1].get() : nullptr;
}

ComponentResult CProcess::SetControlValue(int32_t index, int32_t value)
{
  CPluginControl* c = GetControl(index);
  // An unknown index gives -1 and nothing is stored or reported.
  if (!c) return -1;
  c->SetValue(value);
  // The host callback is optional and skipped when unset.
  if (DAEHost::Calls().controlValueChanged) DAEHost::Calls().controlValueChanged(mHostID, index, value);
  return noErr;
}

ComponentResult CProcess::GetControlValue(int32_t index, int32_t* value)
{
  CPluginControl* c = GetControl(index);
  if (!c || !value) return -1;
  *value = c->GetValue();
  return noErr;
}

ComponentResult CProcess::GetControlDefaultValue(int32_t index, int32_t* value)
{
  CPluginControl* c = GetControl(index);
  if (!c || !value) return -1;
  *value = c->GetDefaultValue();
  return noErr;
}

ComponentResult CProcess::TouchControl(int32_t index)
{
  // Touch and release only check the index and notify the host; the value is unchanged.
  if (!GetControl(index)) return -1;
  if (DAEHost::Calls().touchControl) DAEHost::Calls().touchControl(mHostID, index);
  return noErr;
}

ComponentResult CProcess::ReleaseControl(int32_t index)
{
  if (!GetControl(index)) return -1;
  if (DAEHost::Calls().releaseControl) DAEHost::Calls().releaseControl(mHostID, index);
  return noErr;
}

ComponentResult CProcess::UpdateControls(int32_t)
{
  // No control state is refreshed here; the call always succeeds.
  return noErr;
}

int16_t CProcess::LibUseResourceFile()
{
  std::lock_guard<std::mutex> lock(gResLock);
  const int16_t previous = gCurrentResFile;
  // Previous is what the matching LibRestoreResourceFile must get back, so calls must pair up in
  // nested order.
  ++gResUses;
  gCurrentResFile = kPlugInResFile;
  return previous;
}

void CProcess::LibRestoreResourceFile(int16_t previous)
{
  std::lock_guard<std::mutex> lock(gResLock);
  // An unmatched restore leaves the count at 0, but the file is set all the same.
  if (gResUses > 0) --gResUses;
  gCurrentResFile = previous;
}

int16_t CProcess::CurrentResourceFile()
{
  std::lock_guard<std::mutex> lock(gResLock);
  return gCurrentResFile;
}

int CProcess::ResourceFileUses()
{
  std::lock_guard<std::mutex> lock(gResLock);
  return gResUses;
}

ComponentResult CProcess::IsControlAutomatable(int32_t index, int16_t* automatable)
{
  CPluginControl* c = GetControl(index);
  // An unknown index is not an error here: it reports not automatable with noErr.
  if (automatable) *automatable = (c && c->IsAutomatable()) ? 1 : 0;
  return noErr;
}

ComponentResult CProcess::GetClickedControl(Point, int32_t* index)
{
  // No control is ever reported as clicked.
  if (index) *index = 0;
  return noErr;
}

void CProcess::HostInitialize(int nInputs, int nOutputs, int sampleRate)
{
  mNumInputs = nInputs;
  mNumOutputs = nOutputs;
  mSampleRate = sampleRate;
  // Runs last, so the channel counts and sample rate are set when CreateControls runs.
  CreateControls();
}

ComponentResult CProcess::HostSetControlValue(int32_t index, int32_t value)
{
  CPluginControl* c = GetControl(index);
  if (!c) return -1;
  c->SetValue(value);
  // Any positive value counts as bypassed; example: an on-off control's On (INT32_MAX) bypasses,
  // while Off (INT32_MIN) and 0 do not.
  if (index == mMasterBypassIndex) mMasterBypassed.store(value > 0, std::memory_order_relaxed);
  // The hook runs after the value and bypass flag are stored, so it sees the new state; no host
  // callback is made here.
  OnControlValueChanged(index);
  return noErr;
}
