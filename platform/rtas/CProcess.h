#pragma once
// The library's base of one insert's process: its controls (indices from 1
// in the order added, one of them the master bypass), its channel counts and
// sample rate, the plug-in change counter the host polls, the plug-in's
// resource file, and the view hooks. Operations marked "host side" are what
// Pro Tools does through the library; the test hosts call them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtas/CPluginControl.h"
#include "platform/rtas/CPlugInView.h"
#include "platform/rtas/RTASTypes.h"

class CProcess
{
public:
  CProcess();
  virtual ~CProcess();
  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;

  // ---- Controls (library side)
  // Takes ownership; the new control's index, or 0 for a null control.
  int AddControl(CPluginControl* control);
  void DefineMasterBypassControlIndex(int index) { mMasterBypassIndex = index; }
  int GetMasterBypassControlIndex() const { return mMasterBypassIndex; }
  // Null for an index the process does not hold.
  CPluginControl* GetControl(int32_t index) const;
  int GetNumControls() const { return (int) mControls.size(); }
  // Sets the control's value and passes it on to the host.
  virtual ComponentResult SetControlValue(int32_t index, int32_t value);
  virtual ComponentResult GetControlValue(int32_t index, int32_t* value);
  virtual ComponentResult GetControlDefaultValue(int32_t index, int32_t* value);
  // Begin and end of the host's automation gesture on a control.
  virtual ComponentResult TouchControl(int32_t index);
  virtual ComponentResult ReleaseControl(int32_t index);
  // Handles queued host messages for this process.
  virtual ComponentResult UpdateControls(int32_t flags);

  // ---- The insert (library side)
  int GetNumInputs() const { return mNumInputs; }
  int GetNumOutputs() const { return mNumOutputs; }
  int GetSampleRate() const { return mSampleRate; }
  // The process's identifier at the host (the first word of its tokens).
  int32_t GetHostID() const { return mHostID; }
  void IncrementPlugInChangeCount() { ++mPlugInChangeCount; }
  int GetPlugInChangeCount() const { return mPlugInChangeCount; }
  GrafPtr GetPlugInPort() const { return mPort; }
  // Makes the plug-in's resource file current (opened on first use, uses
  // counted) and answers the previously current one; Restore ends one use.
  static int16_t LibUseResourceFile();
  static void LibRestoreResourceFile(int16_t previous);
  static int16_t CurrentResourceFile();
  static int ResourceFileUses();

  // ---- Hooks the library calls
  virtual void CreateControls() {}
  virtual void OnControlValueChanged(int32_t /*index*/) {}
  virtual ComponentResult IsControlAutomatable(int32_t index, int16_t* automatable);
  virtual ComponentResult HighlightControl(int32_t /*index*/, Boolean /*on*/, int16_t /*color*/) { return noErr; }
  // The library's own port handling: keeps the port.
  virtual void SetPlugInPort(GrafPtr port) { mPort = port; }
  virtual void GetEditorRect(Rect* /*rect*/) {}
  virtual CPlugInView* CreateEditorView() { return nullptr; }
  virtual ComponentResult GetClickedControl(Point /*where*/, int32_t* index);

  // ---- Host side
  // Sets the insert's channel counts and rate, then runs CreateControls.
  void HostInitialize(int nInputs, int nOutputs, int sampleRate);
  // A control value from the host (automation, a control surface): stored,
  // the master bypass flag follows the master bypass control (on above 0),
  // then OnControlValueChanged. -1 for an index not held.
  ComponentResult HostSetControlValue(int32_t index, int32_t value);
  // Written by the host's control calls, read by the render thread.
  bool IsMasterBypassed() const { return mMasterBypassed.load(std::memory_order_relaxed); }
  // The current resource file and the uses of the plug-in's, as the host sees
  // them in the module's library.
  virtual int16_t HostCurrentResourceFile() const { return CurrentResourceFile(); }
  virtual int HostResourceFileUses() const { return ResourceFileUses(); }

private:
  std::vector<std::unique_ptr<CPluginControl>> mControls;
  int mMasterBypassIndex = 0;
  std::atomic<bool> mMasterBypassed { false };
  int mNumInputs = 0, mNumOutputs = 0;
  int mSampleRate = 44100;
  int32_t mHostID = 0;
  int mPlugInChangeCount = 0;
  GrafPtr mPort = nullptr;
};
