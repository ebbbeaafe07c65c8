#pragma once
// The plug-in's part of one RTAS process: owns the effect, publishes its
// parameters as library controls (master bypass at 1, parameter i at i + 2),
// answers the chunk calls with the instance state, switches the side-chain,
// and serves the editor view. IPlugProcessRTAS and IPlugProcessAS are the
// real-time and AudioSuite forms.
#include <cstdint>

#include "adapters/rtas/EditorInterface.h"
#include "adapters/rtas/ProcessInterface.h"
#include "platform/rtas/CEffectProcess.h"

class IGraphics;
class IPlugRTAS;

// Control ID of the parameter with index i.
constexpr OSType RTASControlID(int paramIdx)
{
  return 0x206C6420u + (OSType) paramIdx;
}
constexpr OSType kRTASMasterBypassID = ('b' << 24) | ('y' << 16) | ('p' << 8) | 'a';

class IPlugProcess : public virtual CEffectProcess, public ProcessInterface
{
public:
  explicit IPlugProcess(OSType plugID);
  ~IPlugProcess() override;

  // ---- ProcessInterface
  ComponentResult SetControlValue(int32_t index, int32_t value) override;
  ComponentResult GetControlValue(int32_t index, int32_t* value) override;
  ComponentResult GetControlDefaultValue(int32_t index, int32_t* value) override;
  void SetEditorView(EditorInterface* editor) override;
  ComponentResult TouchControl(int32_t index) override;
  ComponentResult ReleaseControl(int32_t index) override;
  ComponentResult UpdateAllControls() override;
  void* GetModuleHandle() override { return mModuleHandle; }
  int16_t UseResourceFile() override;
  void RestoreResourceFile(int16_t previous) override;

  // ---- The effect and the host's queries
  virtual IPlugRTAS* GetPlug() { return mPlug; }
  // Null when there is no effect.
  virtual IGraphics* GetGraphics();
  virtual void NotifyHostStateChanged();
  virtual int GetMaxBlockSize() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* numerator, int* denominator) = 0;
  virtual int GetSamplePos() = 0;
  virtual void GetTime(double* samplePos, double* tempo, double* ppqPos, double* lastBar, int* numerator,
                       int* denominator, double* cycleStart, double* cycleEnd, bool* transportRunning,
                       bool* loopEnabled) = 0;
  // The host version, packed 0xVVVVRRBB.
  virtual int GetHostVersion();
  // The host's 16-bit version word to the packed form.
  static int HostVersionFromWord(int word);

  // ---- Values between parameters and controls
  // The 32-bit control value of the parameter's current value; false for a
  // parameter without a control of a matching class.
  bool ControlValueOfParam(int paramIdx, int32_t* value);
  // The plain value the control at controlIdx (a parameter's, 2..NParams+1)
  // holds; false for any other index or a control of another class.
  bool ParamValueOfControl(int32_t controlIdx, double* value);
  // Closes the editor window, tells the effect and asks the host for a new
  // plug-in window (the 38-byte resize token).
  void RequestEditorResize();

  // ---- Library hooks
  void CreateControls() override;
  void OnControlValueChanged(int32_t index) override;
  ComponentResult IsControlAutomatable(int32_t index, int16_t* automatable) override;
  ComponentResult HighlightControl(int32_t, Boolean, int16_t) override { return noErr; }
  ComponentResult GetNumChunks(int32_t* count) override;
  ComponentResult GetChunkID(int32_t index, OSType* chunkID) override;
  ComponentResult GetChunkSize(OSType chunkID, int32_t* size) override;
  ComponentResult GetChunk(OSType chunkID, SFicPlugInChunk* chunk) override;
  ComponentResult SetChunk(OSType chunkID, SFicPlugInChunk* chunk) override;
  ComponentResult CompareChunk(SFicPlugInChunk* chunk, Boolean* isEqual) override;
  void SetSideChainOn() override;
  void SetSideChainOff() override;
  void SetPlugInPort(GrafPtr port) override;
  void GetEditorRect(Rect* rect) override;
  CPlugInView* CreateEditorView() override;
  ComponentResult GetClickedControl(Point where, int32_t* index) override;

  // The editor host, once the host asked for the view (owned).
  EditorInterface* GetCustomUI() const { return mCustomUI; }

protected:
  // The platform's editor host for this process; null when it cannot be made.
  EditorInterface* MakeCustomUI();
  void RefreshControlsFromParams();

  GrafPtr mPlugInPort = nullptr;
  EditorInterface* mCustomUI = nullptr;
  Rect mEditorRect;
  int16_t mEditorOffset[2] = { 0, 0 };
  CPlugInView* mDigiView = nullptr;
  IPlugRTAS* mPlug = nullptr;
  void* mModuleHandle = nullptr;
  void* mTransport = nullptr;
  OSType mPlugID = 0;
};

// The 38-byte editor-resize token of a process with this host identifier.
void MakeEditorResizeToken(int32_t hostID, unsigned char token[38]);
