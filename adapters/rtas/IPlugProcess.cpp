/*
 * Runs the plug-in inside one RTAS process. It owns the effect made in the constructor and mirrors
 * its parameters as library controls. CreateControls adds the master bypass first and then one
 * control per parameter. The code maps parameter i to control i + 2. Host changes to a control
 * reach the effect through OnControlValueChanged. Values restored by SetChunk go back into the
 * controls through RefreshControlsFromParams. The editor host is created lazily by GetEditorRect
 * or CreateEditorView. CreateEditorView wraps it in a view whose IPlugDigiView forwards redraws.
 * SetPlugInPort opens the editor when the host gives a port and closes it when the port is null.
 */
#include "adapters/rtas/IPlugProcess.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "adapters/rtas/IPlugDigiView.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "adapters/rtas/RTASEffectFactory.h"
#include "adapters/rtas/RTASStateChunk.h"
#include "framework/ModuleHandle.h"
#include "graphics/IGraphics.h"
#include "platform/rtas/CNoResourceView.h"
#include "platform/rtas/CPluginControl_Linear.h"
#include "platform/rtas/CPluginControl_List.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "platform/rtas/DAEHost.h"
#if defined(ORV_RTAS_MAC)
#include "adapters/rtas/mac/IPlugCustomUI.h"
#include "adapters/rtas/mac/MacPort.h"
#include "graphics/mac/MacEditorLogic.h"
#elif defined(_WIN32)
#include "adapters/rtas/IPlugCustomUI.h"
#endif

IPlugProcess::IPlugProcess(OSType plugID)
{
  // The handle stored by the group's constructor through SetPlugModuleHandle.
  mModuleHandle = GetPlugModuleHandle();
  mPlugID = plugID;
  // May be null; every later use checks mPlug first.
  mPlug = CreateRTASEffect();
}

IPlugProcess::~IPlugProcess()
{
  // The editor host goes before the effect, since it holds pointers to the effect and its
  // graphics.
  delete mCustomUI;
  mCustomUI = nullptr;
  mDigiView = nullptr;
  if (mTransport) DAEHost::FicUnRegisterDirectMIDIClient(mTransport);
  delete mPlug;
}

// ---- ProcessInterface

ComponentResult IPlugProcess::SetControlValue(int32_t index, int32_t value)
{
  return CProcess::SetControlValue(index, value);
}

ComponentResult IPlugProcess::GetControlValue(int32_t index, int32_t* value)
{
  return CProcess::GetControlValue(index, value);
}

ComponentResult IPlugProcess::GetControlDefaultValue(int32_t index, int32_t* value)
{
  return CProcess::GetControlDefaultValue(index, value);
}

void IPlugProcess::SetEditorView(EditorInterface* editor)
{
  // Takes ownership of editor and deletes the previous host unless it is the same object.
  if (editor != mCustomUI) delete mCustomUI;
  mCustomUI = editor;
}

ComponentResult IPlugProcess::TouchControl(int32_t index)
{
  return CProcess::TouchControl(index);
}

ComponentResult IPlugProcess::ReleaseControl(int32_t index)
{
  return CProcess::ReleaseControl(index);
}

ComponentResult IPlugProcess::UpdateAllControls()
{
  return UpdateControls(0);
}

int16_t IPlugProcess::UseResourceFile()
{
  return LibUseResourceFile();
}

void IPlugProcess::RestoreResourceFile(int16_t previous)
{
  LibRestoreResourceFile(previous);
}

// ---- The effect and the host's queries

IGraphics* IPlugProcess::GetGraphics()
{
  return mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
}

void IPlugProcess::NotifyHostStateChanged()
{
  IncrementPlugInChangeCount();
}

int IPlugProcess::HostVersionFromWord(int v)
{
  // Example: word 0x0705 gives (0x0700 * 10 + 0x05) * 16 = (17920 + 5) * 16 = 286800.
  return ((v & 0xFF00) * 10 + (v & 0x00FF)) * 16;
}

int IPlugProcess::GetHostVersion()
{
  return HostVersionFromWord(DAEHost::FicGetVersion());
}

// ---- Values between parameters and controls

bool IPlugProcess::ControlValueOfParam(int paramIdx, int32_t* value)
{
  IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
  // Parameter paramIdx is looked up as control paramIdx + 2.
  CPluginControl* control = GetControl(paramIdx + 2);
  if (!param || !control || !value) return false;
  // The audio thread writes some values (Auto Input, Auto Output).
  double plain = 0.0;
  {
    WDL_MutexLock lock(mPlug->GetMutex());
    plain = param->mValue;
  }
  // Discrete types convert from the plain value truncated to int, so 2.7 is sent as 2.
  switch (param->Type())
  {
    case kParamTypeBool:
    case kParamTypeInt:
    case kParamTypeEnum:
      if (auto* d = dynamic_cast<CPluginControl_Discrete*>(control))
      {
        *value = d->ConvertDiscreteToControl((int) plain);
        return true;
      }
      return false;
    case kParamTypeDouble:
      if (auto* c = dynamic_cast<CPluginControl_Continuous*>(control))
      {
        *value = c->ConvertContinuousToControl(plain);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool IPlugProcess::ParamValueOfControl(int32_t controlIdx, double* value)
{
  // Example: with 3 parameters, only control indices 2, 3 and 4 pass.
  if (!mPlug || !value || controlIdx < 2 || controlIdx > mPlug->NParams() + 1) return false;
  const IParam* param = mPlug->GetParam(controlIdx - 2);
  CPluginControl* control = GetControl(controlIdx);
  if (!param || !control) return false;
  switch (param->Type())
  {
    case kParamTypeBool:
    case kParamTypeInt:
    case kParamTypeEnum:
      if (auto* d = dynamic_cast<CPluginControl_Discrete*>(control))
      {
        *value = d->GetDiscrete();
        return true;
      }
      return false;
    case kParamTypeDouble:
      if (auto* c = dynamic_cast<CPluginControl_Continuous*>(control))
      {
        *value = c->GetContinuous();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void IPlugProcess::RefreshControlsFromParams()
{
  if (!mPlug) return;
  for (int i = 0; i < mPlug->NParams(); ++i)
  {
    int32_t value = 0;
    // A parameter whose conversion fails leaves its control's value unchanged.
    if (ControlValueOfParam(i, &value)) SetControlValue(i + 2, value);
  }
}

void MakeEditorResizeToken(int32_t hostID, unsigned char token[38])
{
  // Writes v in little-endian order: 0x01020304 at offset 0 gives the bytes 04 03 02 01.
  auto put32 = [&](int offset, uint32_t v) {
    for (int k = 0; k < 4; ++k) token[offset + k] = (unsigned char) (v >> (8 * k));
  };
  // Bytes 24 to 35 stay zero; byte 36 holds the token's total length.
  std::memset(token, 0, 38);
  put32(0, (uint32_t) hostID);
  put32(4, ('S' << 24) | ('E' << 16) | ('T' << 8) | 'V');
  put32(8, ('W' << 24) | ('N' << 16) | ('R' << 8) | 'S');
  put32(12, ('D' << 24) | ('G' << 16) | ('D' << 8) | 'N');
  put32(16, ('P' << 24) | ('r' << 16) | ('o' << 8) | 'c');
  put32(20, (uint32_t) hostID);
  token[36] = 38;
  token[37] = 0;
}

void IPlugProcess::RequestEditorResize()
{
  // Nothing is shown without an editor host, so there is nothing to resize.
  if (!mCustomUI) return;
  // The editor window closes before the effect and the host hear of the resize; a later
  // SetPlugInPort with a port opens it again.
  mCustomUI->Close();
  if (mPlug) mPlug->OnEditorResized();
  unsigned char token[38];
  MakeEditorResizeToken(GetHostID(), token);
  DAEHost::FicSDSDispatchToken(token);
}

// ---- Library hooks

void IPlugProcess::CreateControls()
{
  if (!mPlug) return;
  // Built once and shared by every linear control of every process.
  static const std::vector<SIPrefix> kPrefixes = { { 1.0, "" },   { 1e3, "k" },  { 1e6, "M" },
                                                   { 1e9, "G" },  { 1e12, "T" }, { 1e15, "P" } };
  // The bypass is added before any parameter control, so parameter controls follow it in parameter
  // order.
  const int bypass = AddControl(
    new CPluginControl_OnOff(kRTASMasterBypassID, "Master Bypass\nMastrByp\nMByp\nByp", false, true));
  DefineMasterBypassControlIndex(bypass);
  for (int i = 0; i < mPlug->NParams(); ++i)
  {
    const IParam* p = mPlug->GetParam(i);
    // Example: parameter 3 gets ID 0x206C6420 + 3 = 0x206C6423.
    const OSType id = RTASControlID(i);
    switch (p->Type())
    {
      case kParamTypeBool:
      // Bool and enum parameters both become lists of their display texts; the default is
      // truncated to an int index.
      case kParamTypeEnum:
      {
        std::vector<std::string> texts;
        for (int k = 0; k < p->GetNDisplayTexts(); ++k) texts.emplace_back(p->GetDisplayTextAt(k));
        AddControl(new CPluginControl_List(id, p->mName, texts, (int) p->mDefault, p->mCanAutomate));
        break;
      }
      case kParamTypeInt:
        AddControl(new CPluginControl_Discrete(id, p->mName, (int) p->mMin, (int) p->mMax, (int) p->mDefault,
                                               p->mCanAutomate));
        break;
      case kParamTypeDouble:
        AddControl(new CPluginControl_Linear(id, p->mName, p->mMin, p->mMax, p->mStep, p->mDefault, p->mCanAutomate,
                                             kPrefixes, true));
        break;
      default:
        break;
    }
  }
  // The effect is configured with the process's I/O and sample rate and reset only after its
  // controls exist.
  mPlug->SetIOConnections(GetNumInputs(), GetNumOutputs());
  mPlug->SetSampleRate((double) GetSampleRate());
  mPlug->Reset();
}

void IPlugProcess::OnControlValueChanged(int32_t index)
{
  // Bypass changes and indices with no control never reach the effect.
  if (mPlug && index != GetMasterBypassControlIndex() && GetControl(index)) mPlug->SetParamFromControl(index);
}

ComponentResult IPlugProcess::IsControlAutomatable(int32_t index, int16_t* automatable)
{
  // A null output still returns noErr, with no answer given.
  if (!automatable) return noErr;
  *automatable = 0;
  // The bypass is automatable whenever it exists; a parameter control follows its parameter's
  // mCanAutomate; any other index gets 0.
  if (index == GetMasterBypassControlIndex() && GetControl(index))
    *automatable = 1;
  else if (mPlug && GetControl(index) && index >= 2 && index <= mPlug->NParams() + 1)
    *automatable = mPlug->GetParam(index - 2)->mCanAutomate ? 1 : 0;
  return noErr;
}

ComponentResult IPlugProcess::GetNumChunks(int32_t* count)
{
  if (count) *count = 1;
  return noErr;
}

ComponentResult IPlugProcess::GetChunkID(int32_t index, OSType* chunkID)
{
  // Chunk indices start at 1, and the only chunk carries the plug-in's ID.
  if (index != 1) return kUnknownChunkErr;
  if (chunkID) *chunkID = mPlugID;
  return noErr;
}

ComponentResult IPlugProcess::GetChunkSize(OSType chunkID, int32_t* size)
{
  if (chunkID != mPlugID || !mPlug || !size) return kUnknownChunkErr;
  return RTASStateChunk::Size(mPlug, size) ? noErr : kUnknownChunkErr;
}

ComponentResult IPlugProcess::GetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
  if (chunkID != mPlugID || !mPlug) return kUnknownChunkErr;
  return RTASStateChunk::Write(mPlug, chunk) ? noErr : kUnknownChunkErr;
}

ComponentResult IPlugProcess::SetChunk(OSType chunkID, SFicPlugInChunk* chunk)
{
  if (chunkID != mPlugID || !mPlug) return kUnknownChunkErr;
  // When the read fails, the controls, the editor and the change count stay untouched.
  if (!RTASStateChunk::Read(mPlug, chunk)) return kUnknownChunkErr;
  // The order matters: the state goes into the parameters first, then into the controls, then into
  // the editor under the mutex, and only then is the host told of the change.
  RefreshControlsFromParams();
  {
    // An open editor shows the restored values.
    WDL_MutexLock lock(mPlug->GetMutex());
    mPlug->RefreshParamControls();
  }
  NotifyHostStateChanged();
  return noErr;
}

ComponentResult IPlugProcess::CompareChunk(SFicPlugInChunk* chunk, Boolean* isEqual)
{
  if (!chunk || (OSType) chunk->fChunkID != mPlugID || !mPlug) return kUnknownChunkErr;
  // A null isEqual still returns noErr.
  if (isEqual) *isEqual = RTASStateChunk::Equals(mPlug, chunk) ? 1 : 0;
  return noErr;
}

void IPlugProcess::SetSideChainOn()
{
  // Keeps the library's flag and the effect's side-chain state in step.
  SetSideChainFlag(true);
  if (mPlug) mPlug->SetSideChainConnected(true);
}

void IPlugProcess::SetSideChainOff()
{
  SetSideChainFlag(false);
  if (mPlug) mPlug->SetSideChainConnected(false);
}

// ---- Editor view

EditorInterface* IPlugProcess::MakeCustomUI()
{
#if defined(ORV_RTAS_MAC) || defined(_WIN32)
  // Nothrow covers only the allocation; the Windows constructor can still throw an error code,
  // which the callers catch.
  return new (std::nothrow) IPlugCustomUI(this);
#else
  return nullptr;  // the Windows form only; this platform's host view comes with its embedding
#endif
}

void IPlugProcess::GetEditorRect(Rect* rect)
{
  if (!mPlug) return;
  try
  {
    // Any exception leaves no editor host, and the function returns without touching rect.
    if (!mCustomUI) mCustomUI = MakeCustomUI();
  }
  catch (...)
  {
    mCustomUI = nullptr;
  }
  if (!mCustomUI) return;
  // mEditorRect is cached for CreateEditorView and for the Draw after opening.
  mCustomUI->GetRect(&mEditorRect.left, &mEditorRect.top, &mEditorRect.right, &mEditorRect.bottom);
  if (rect) *rect = mEditorRect;
}

CPlugInView* IPlugProcess::CreateEditorView()
{
  if (!mPlug) return nullptr;
  CNoResourceView* view = nullptr;
  try
  {
    if (!mCustomUI)
    {
      mCustomUI = MakeCustomUI();
      if (!mCustomUI) return nullptr;
      mCustomUI->GetRect(&mEditorRect.left, &mEditorRect.top, &mEditorRect.right, &mEditorRect.bottom);
    }
    view = new CNoResourceView;
    // The right and bottom edges serve as width and height, which relies on the editor's origin
    // being 0,0.
    view->SetSize(mEditorRect.right, mEditorRect.bottom);
    auto* digi = dynamic_cast<IPlugDigiView*>(
      view->AddView("!IPlugDigiView[('NoID')]", 0, 0, mEditorRect.right, mEditorRect.bottom));
    // A missing view joins the exception path so that one cleanup covers every failure.
    if (!digi) throw 0;
    mDigiView = digi;
    digi->SetEditor(mCustomUI);
    return view;
  }
  catch (...)
  {
    // On any failure, the editor host and the view are both deleted and null is returned.
    delete mCustomUI;
    mCustomUI = nullptr;
    mDigiView = nullptr;
    delete view;
    return nullptr;
  }
}

#if defined(ORV_RTAS_MAC)
// Mac form: the editor opens in the port's Carbon window. A port whose origin
// lies above and left of the window's gives the editor's offset, once.
void IPlugProcess::SetPlugInPort(GrafPtr port)
{
  mPlugInPort = port;
  CEffectProcess::SetPlugInPort(port);
  if (port)
  {
    if (!mCustomUI) return;
    int left = 0, top = 0;
    void* window = MacPortWindow(port, &left, &top);
    // The offset is updated from the port before each open.
    MacEditorLogic::UpdatePortOffset(left, top, &mEditorOffset[0], &mEditorOffset[1]);
    mCustomUI->Open(window, mEditorOffset[0], mEditorOffset[1]);
  }
  else
  {
    if (mCustomUI) mCustomUI->Close();
    if (mDigiView) mDigiView->SetEnable(false);
  }
}
#else
void IPlugProcess::SetPlugInPort(GrafPtr port)
{
  mPlugInPort = port;
  CEffectProcess::SetPlugInPort(port);
  if (port)
  {
    if (!mCustomUI) return;
    try
    {
      // Draw runs only after a successful Open.
      if (mCustomUI->Open(DAEHost::PortToWindow(port), mEditorOffset[0], mEditorOffset[1]))
        mCustomUI->Draw(mEditorRect.left, mEditorRect.top, mEditorRect.right, mEditorRect.bottom);
    }
    catch (...)
    {
      // The editor stays closed; the host sees an empty plug-in window.
    }
  }
  else
  {
    // A null port closes the editor and disables the view.
    if (mCustomUI) mCustomUI->Close();
    if (mDigiView) mDigiView->SetEnable(false);
  }
}
#endif

ComponentResult IPlugProcess::GetClickedControl(Point, int32_t* index)
{
  IGraphics* graphics = GetGraphics();
  const int paramIdx = graphics ? graphics->TakeClickedParam() : -1;
  // Example: a click on parameter 0 reports control 2; no clicked parameter reports 0.
  if (index) *index = paramIdx >= 0 ? paramIdx + 2 : 0;
  return noErr;
}
