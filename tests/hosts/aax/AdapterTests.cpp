// The AAX adapter from inside the module: tapers, component description,
// channel binding, transport, gestures and the editor's embedding with the
// headless editor.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adapters/aax/AAX_CEffectGUI_IPLUG.h"
#include "adapters/aax/AAX_CIPlugTaperDelegate.h"
#include "adapters/aax/DescribeAAXEffect.h"
#include "effect/DravoltOrvandel.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/aax/AAXHostEffectDescriptor.h"
#include "platform/aax/AAX_IEffectGUI.h"
#include "tests/hosts/aax/HostObjects.h"

using namespace aaxhost;

namespace
{
// ---------------------------------------------------------------- tapers

TEST(AAXTaper, ShapedMappingClampsAndSurvivesAnEmptyRange)
{
  const AAX_CIPlugTaperDelegate<double> t(20.0, 20000.0, 2.0);
  struct Row
  {
    double normalized, real;
  };
  for (const Row& r : {Row {0.0, 20.0}, Row {0.5, 5015.0}, Row {1.0, 20000.0}, Row {-0.5, 20.0}, Row {1.5, 20000.0},
                       Row {std::nan(""), 20.0}})
    EXPECT_DOUBLE_EQ(t.ToReal(r.normalized), r.real) << r.normalized;
  struct Back
  {
    double real, normalized;
  };
  for (const Back& b : {Back {5015.0, 0.5}, Back {20.0, 0.0}, Back {20000.0, 1.0}, Back {1.0, 0.0}, Back {1e6, 1.0}})
    EXPECT_DOUBLE_EQ(t.ToNormalized(b.real), b.normalized) << b.real;
  EXPECT_EQ(t.Clamp(25000.0), 20000.0);
  EXPECT_EQ(t.Clamp(-3.0), 20.0);
  EXPECT_EQ(t.MinValue(), 20.0);
  EXPECT_EQ(t.MaxValue(), 20000.0);
  std::unique_ptr<AAX_ITaperDelegate<double>> copy(t.Copy());
  EXPECT_DOUBLE_EQ(copy->ToReal(0.5), 5015.0);

  const AAX_CIPlugTaperDelegate<double> flat(5.0, 5.0, 2.0);
  EXPECT_EQ(flat.ToReal(0.3), 5.0);
  EXPECT_EQ(flat.ToNormalized(5.0), 0.0);
  EXPECT_EQ(flat.ToNormalized(7.0), 0.0);

  // Integers round to the value the parameter stores.
  const AAX_CIPlugTaperDelegate<int32_t> ints(1, 20, 2.0);
  EXPECT_EQ(ints.ToReal(0.5), 6);  // 1 + 0.25 * 19 = 5.75
  EXPECT_EQ(ints.ToReal(1.0), 20);
}

TEST(AAXDescription, StemFormatsByChannelCount)
{
  const int32_t expected[] = {(int32_t) 0xFF9C0000, 0x00000001, 0x00010002, 0x00020003, 0x00040004,
                              0x00050005,           0x00060006, 0x00080007, 0x000C0008, (int32_t) 0xFF9C0000};
  for (int ch = 0; ch <= 9; ++ch) EXPECT_EQ(StemFormatForChannels(ch), expected[ch]) << ch;
  EXPECT_EQ(StemFormatForChannels(-1), (int32_t) 0xFF9C0000);
}

// The options this product leaves off, described: MIDI nodes, meters,
// auxiliary outputs, a host-drawn editor, no AudioSuite ID.
TEST(AAXDescription, ComponentOptions)
{
  AAXCallLog log;
  AAXHostEffectDescriptor effect(&log);
  const AAX_CTypeID meters[] = {1, 2};
  AAXComponentSetup s;
  s.mWantsGlobalMidi = s.mWantsInputMidi = true;
  s.mMeterCount = 2;
  s.mMeterIDs = meters;
  s.mAuxOutputCount = 1;
  s.mAuxOutputNames[0] = "aux";
  s.mHostDrawsGUI = true;
  s.mCanBypass = false;
  s.mLatencySamples = 7;
  EXPECT_EQ(AAX_CIPlugParameters::DescribeComponent(&effect, s), AAX_SUCCESS);
  const std::string none = std::to_string(0x6E6F6E65);
  const std::vector<std::string> expected = {
    "NewComponentDescriptor", "AddMIDINode 6 2 GlobalMIDI 65535", "AddMIDINode 5 0 InputMIDI 65535",
    "AddPrivateData 7 4 0", "AddAudioIn 0", "AddAudioOut 1", "AddSideChainIn 2", "AddAudioBufferLength 3",
    "AddMeters 9 2", "AddAuxOutputStem 0 1 aux", "AddPrivateData 8 " + std::to_string(sizeof(void*)) + " 0",
    "NewPropertyMap", "AddProperty 151 1", "AddProperty 56 7", "AddProperty 51 1", "AddProperty 52 1",
    "AddProperty 60 0", "AddProperty 11 " + none, "AddProperty 12 " + none, "AddProperty 13 " + none,
    "AddProperty 116 1", "AddProcessProc_Native proc properties", "AddComponent"};
  EXPECT_EQ(log.mCalls, expected);
  EXPECT_EQ(AAX_CIPlugParameters::DescribeComponent(nullptr, s), AAX_ERROR_NULL_OBJECT);
}

// ---------------------------------------------------------------- an instance

class AAXAdapter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mEffectParams = CreateAAXEffect();
    ASSERT_NE(mEffectParams, nullptr);
    mPlug = dynamic_cast<DravoltOrvandel*>(mEffectParams);
    ASSERT_NE(mPlug, nullptr);
  }
  void TearDown() override { delete mEffectParams; }
  void Publish() { ASSERT_EQ(mEffectParams->Initialize(&mController, &mAutomation), AAX_SUCCESS); }

  // One block through the process procedure with a record laid out as the
  // registered components declare it.
  void Render(int nMain, bool sidechain, int frames, float** inputs, float** outputs)
  {
    mController.mInputStem = StemFormatForChannels(nMain);
    mController.mOutputStem = StemFormatForChannels(2);
    void* instance = nullptr;
    ASSERT_EQ(mEffectParams->InitRenderFieldData(8, &instance, sizeof(instance)), AAX_SUCCESS);
    int32_t n = frames, entry = 0;
    AAX_RenderRecord record {};
    record.mFields[0] = inputs;
    record.mFields[1] = outputs;
    record.mFields[2] = sidechain ? &entry : nullptr;
    record.mFields[3] = &n;
    record.mFields[7] = static_cast<AAX_IMIDINode*>(&mNode);
    record.mFields[8] = &instance;
    AAX_RenderRecord* records[] = {&record};
    AAX_CIPlugParameters::RenderInstances(records, records + 1);
  }

  AAX_IEffectParameters* mEffectParams = nullptr;
  DravoltOrvandel* mPlug = nullptr;
  ScriptedController mController;
  RecordingAutomation mAutomation;
  ScriptedTransport mTransport;
  TransportNode mNode;
};

// Which host buffer each of the four input channels reads, by main inputs
// and sidechain entry; 0 is silence.
TEST_F(AAXAdapter, ChannelBindingWithAndWithoutSidechain)
{
  Publish();
  struct Row
  {
    int nMain;
    bool sidechain;
    float channel[4];  // value of the host buffer bound, 0: silent
  };
  const Row rows[] = {
    {1, false, {1, 0, 0, 0}}, {2, false, {1, 2, 0, 0}}, {3, false, {1, 2, 3, 0}},
    {1, true, {1, 0, 2, 0}},  {2, true, {1, 2, 3, 0}},  {3, true, {1, 2, 3, 4}},
  };
  const int frames = 8;
  std::vector<float> in[4], out[2];
  float* inPtrs[4];
  float* outPtrs[2];
  for (const Row& r : rows)
  {
    SCOPED_TRACE(::testing::Message() << r.nMain << (r.sidechain ? " with" : " without") << " sidechain");
    const int nBuffers = r.nMain + (r.sidechain ? 1 : 0);
    for (int b = 0; b < 4; ++b)
    {
      in[b].assign(frames, b < nBuffers ? (float) (b + 1) : 99.0f);
      inPtrs[b] = b < nBuffers ? in[b].data() : nullptr;
    }
    for (int o = 0; o < 2; ++o)
    {
      out[o].assign(frames, 0.0f);
      outPtrs[o] = out[o].data();
    }
    // A processed block leaves the bound input channels in the frame.
    Render(r.nMain, r.sidechain, frames, inPtrs, outPtrs);
    for (int c = 0; c < 4; ++c)
    {
      const double* bound = mPlug->mInData.Get()[c];
      for (int s = 0; s < frames; ++s) ASSERT_EQ(bound[s], (double) r.channel[c]) << "channel " << c;
      EXPECT_EQ(mPlug->IsInChannelConnected(c), r.channel[c] != 0.0f) << "channel " << c;
    }
  }
}

TEST_F(AAXAdapter, TransportConversions)
{
  // Before the first block: neutral values.
  ITransportInfo info;
  info.mPPQPos = 42.0;
  mPlug->GetTime(&info);
  EXPECT_EQ(info.mTempo, 120.0);
  EXPECT_EQ(info.mPPQPos, -1.0);
  EXPECT_EQ(mPlug->GetSamplePos(), 0);
  EXPECT_EQ(mPlug->GetTempo(), 120.0);
  int num = 0, den = 0;
  mPlug->GetTimeSig(&num, &den);
  EXPECT_EQ(num, 4);
  EXPECT_EQ(den, 4);

  Publish();
  mNode.mTransport = &mTransport;
  mTransport.mTempo = 97.5;
  mTransport.mPlaying = true;
  mTransport.mNumerator = 7;
  mTransport.mDenominator = 8;
  mTransport.mTicks = 1920000;
  mTransport.mSample = (int64_t(1) << 32) + 12345;
  mTransport.mLooping = true;
  mTransport.mLoopStart = 480000;
  mTransport.mLoopEnd = 4800000;
  float silence[16] = {};
  float* ins[3] = {silence, silence, silence};
  float out0[16], out1[16];
  float* outs[2] = {out0, out1};
  Render(2, false, 16, ins, outs);

  info = ITransportInfo();
  info.mLastBar = 3.0;
  mPlug->GetTime(&info);
  EXPECT_EQ(info.mTempo, 97.5);
  EXPECT_TRUE(info.mTransportIsRunning);
  EXPECT_EQ(info.mNumerator, 7);
  EXPECT_EQ(info.mDenominator, 8);
  EXPECT_EQ(info.mPPQPos, 2.0);
  EXPECT_EQ(info.mSamplePos, 4294979641.0);
  EXPECT_TRUE(info.mTransportLoopEnabled);
  EXPECT_EQ(info.mCycleStart, 0.5);
  EXPECT_EQ(info.mCycleEnd, 5.0);
  EXPECT_EQ(info.mLastBar, 3.0);
  EXPECT_EQ(mPlug->GetSamplePos(), 12345);
  EXPECT_EQ(mPlug->GetTempo(), 97.5);
  mPlug->GetTimeSig(&num, &den);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 8);
}

// Gestures reach the host as touch, set and release of the parameter's ID;
// before the parameters are published they do nothing.
TEST_F(AAXAdapter, GesturesByParameterID)
{
  mPlug->BeginInformHostOfParamChange(0);
  mPlug->SetParameterFromGUI(0, 0.5);
  mPlug->EndInformHostOfParamChange(0);
  EXPECT_TRUE(mAutomation.mCalls.empty());

  Publish();
  mPlug->BeginInformHostOfParamChange(19);
  mPlug->SetParameterFromGUI(19, 1.0);
  mPlug->EndInformHostOfParamChange(19);
  mPlug->BeginInformHostOfParamChange(20);
  mPlug->BeginInformHostOfParamChange(-1);
  EXPECT_EQ(mAutomation.mCalls, std::vector<std::string>({"touch 20", "set 20 1", "release 20"}));

  int32_t before = 0, after = 0;
  mEffectParams->GetNumberOfChanges(&before);
  mPlug->NotifyHostStateChanged();
  mEffectParams->GetNumberOfChanges(&after);
  EXPECT_EQ(after, before + 1);
  mPlug->SetLatency(64);
  EXPECT_EQ(mController.mLatencies, std::vector<int32_t>({64}));
  EXPECT_EQ(mPlug->GetLatency(), 64);
  EXPECT_EQ(mPlug->GetSampleRate(), 48000.0);
  EXPECT_EQ(mPlug->GetAPI(), kAPIAAX);
  EXPECT_EQ(mPlug->GetHost(), kHostProTools);
  EXPECT_EQ(mEffectParams->Initialize(&mController, &mAutomation), AAX_ERROR_INVALID_ARGUMENT);
}

// ---------------------------------------------------------------- editor

// The effect, counting the hook the adapter calls once the host resized the editor.
class ResizeCountingEffect : public DravoltOrvandel
{
public:
  void OnEditorResized() override { ++mResized; }
  int mResized = 0;
};

// An editor whose window does not open.
class RefusingEditor : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;
  void* OpenWindow(void* parentWindow) override
  {
    mOpenParents.push_back(parentWindow);
    return nullptr;
  }
};

class AAXEditor : public AAXAdapter
{
protected:
  void SetUp() override
  {
    mEffect = new ResizeCountingEffect();
    mPlug = mEffect;
    mEffectParams = static_cast<AAX_CIPlugParameters*>(mEffect);
    Publish();
    mGUI.reset(CreateAAXEditor());
    ASSERT_NE(mGUI, nullptr);
    ASSERT_EQ(mGUI->Initialize(mEffectParams), AAX_SUCCESS);
    mEditor = dynamic_cast<IGraphicsHeadless*>(mPlug->GetEditor());
    ASSERT_NE(mEditor, nullptr);
    mContainer.mWindow = &mParentWindow;
  }
  void TearDown() override
  {
    mGUI.reset();
    AAXAdapter::TearDown();
  }
  // The centre of the topmost control of a parameter (-1: of no parameter).
  void PointOf(int paramIdx, int* x, int* y)
  {
    for (int px = 5; px < mEditor->Width(); px += 10)
      for (int py = 5; py < mEditor->Height(); py += 10)
      {
        IControl* c = mEditor->GetControl(mEditor->GetControlIdxAt(px, py));
        if (c && c->ParamIdx() == paramIdx)
        {
          *x = px;
          *y = py;
          return;
        }
      }
    FAIL() << "no control of parameter " << paramIdx;
  }

  // The control value of a parameter's first control.
  double ControlValue(int paramIdx)
  {
    for (int i = 0; i < mEditor->NControls(); ++i)
      if (mEditor->GetControl(i)->ParamIdx() == paramIdx) return mEditor->GetControl(i)->mValue;
    ADD_FAILURE() << "no control of parameter " << paramIdx;
    return -1.0;
  }

  ResizeCountingEffect* mEffect = nullptr;
  std::unique_ptr<AAX_IEffectGUI> mGUI;
  IGraphicsHeadless* mEditor = nullptr;
  RecordingViewContainer mContainer;
  int mParentWindow = 0;
};

TEST_F(AAXEditor, OpensAndClosesInTheHostsFrame)
{
  AAX_Point size;
  EXPECT_EQ(mGUI->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 600.0f);
  EXPECT_EQ(size.horz, 800.0f);

  RecordingViewContainer noWindow;
  EXPECT_EQ(mGUI->SetViewContainer(&noWindow), AAX_SUCCESS);
  EXPECT_TRUE(mEditor->mOpenParents.empty());
  EXPECT_EQ(mEditor->mHostViewContainer, nullptr);

  EXPECT_EQ(mGUI->SetViewContainer(&mContainer), AAX_SUCCESS);
  EXPECT_EQ(mEditor->mOpenParents, std::vector<void*>({&mParentWindow}));
  EXPECT_EQ(mEditor->mHostViewContainer, &mContainer);
  EXPECT_NE(mEditor->GetWindow(), nullptr);

  EXPECT_EQ(mGUI->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(mEditor->GetWindow(), nullptr);
  EXPECT_EQ(mEditor->mHostViewContainer, nullptr);

  // A later frame opens the same editor again.
  EXPECT_EQ(mGUI->SetViewContainer(&mContainer), AAX_SUCCESS);
  EXPECT_EQ(mEditor->mOpenParents.size(), 2u);
  EXPECT_EQ(mPlug->GetEditor(), mEditor);
}

// An editor window that does not open in the host's frame is reported, and
// the editor keeps no frame.
TEST_F(AAXEditor, AWindowThatDoesNotOpenIsReported)
{
  AAX_CEffectGUI_IPLUG gui;
  ASSERT_EQ(gui.Initialize(mEffectParams), AAX_SUCCESS);
  RefusingEditor refusing(mPlug, 800, 600);
  gui.mGraphics = &refusing;
  EXPECT_EQ(gui.SetViewContainer(&mContainer), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(refusing.mOpenParents, std::vector<void*>({&mParentWindow}));
  EXPECT_EQ(refusing.mHostViewContainer, nullptr);
  EXPECT_EQ(gui.SetViewContainer(nullptr), AAX_SUCCESS);
}

// A resize the effect asks for goes to the host's frame as height, width,
// and the effect hears that its editor was resized; without a frame the
// frame is skipped.
TEST_F(AAXEditor, ResizeGoesToTheFrameAndBackToTheEffect)
{
  struct Row
  {
    bool frame;
    int w, h;
    std::vector<std::string> frameCalls;
    int resized;
  };
  const Row rows[] = {
    {true, 800, 600, {"size 600 800"}, 1},
    {true, 640, 480, {"size 480 640"}, 1},
    {false, 640, 480, {}, 1},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(::testing::Message() << r.w << " x " << r.h << (r.frame ? " in a frame" : " without a frame"));
    ASSERT_EQ(mGUI->SetViewContainer(r.frame ? &mContainer : nullptr), AAX_SUCCESS);
    mContainer.mCalls.clear();
    mEffect->mResized = 0;
    mPlug->RequestEditorResize(r.w, r.h);
    EXPECT_EQ(mContainer.mCalls, r.frameCalls);
    EXPECT_EQ(mEffect->mResized, r.resized);
  }
}

// The editor's controls follow what the host changes: a host value, and
// every value of a chunk the host restores.
TEST_F(AAXEditor, ControlsFollowTheHost)
{
  ASSERT_EQ(mEffectParams->OnHostParameterValue("1", 0.25, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  ASSERT_EQ(mEffectParams->OnHostParameterValue("17", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  std::vector<char> saved(kAAX_ChunkHeaderSize + 1024, 0);
  AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(saved.data());
  chunk->fChunkID = (AAX_CTypeID) mPlug->GetUniqueID();
  ASSERT_EQ(mEffectParams->WriteStateChunk(chunk->fChunkID, chunk), AAX_SUCCESS);

  struct Row
  {
    const char* what;
    bool restore;      // restore the chunk instead of a host value
    const char* id;    // host value: parameter ID and value
    double value;
    double threshold;  // control values afterwards: Threshold and Dry/Wet
    double dryWet;
  };
  const Row rows[] = {
    {"host value of Threshold", false, "1", 0.75, 0.75, 0.5},
    {"host value of Dry/Wet", false, "17", 1.0, 0.75, 1.0},
    {"chunk restored", true, nullptr, 0.0, 0.25, 0.5},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.what);
    if (r.restore)
      ASSERT_EQ(mEffectParams->ReadStateChunk(chunk->fChunkID, chunk), AAX_SUCCESS);
    else
      ASSERT_EQ(mEffectParams->OnHostParameterValue(r.id, r.value, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
    EXPECT_NEAR(ControlValue(kThreshold), r.threshold, 1e-9);
    EXPECT_NEAR(ControlValue(kDryWet), r.dryWet, 1e-9);
  }
}

TEST(AAXEditorObject, WithoutAnInstanceLeavesTheSizeAlone)
{
  std::unique_ptr<AAX_IEffectGUI> gui(CreateAAXEditor());
  ASSERT_EQ(gui->Initialize(nullptr), AAX_SUCCESS);
  AAX_Point size;
  size.vert = 1.0f;
  size.horz = 2.0f;
  EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 1.0f);
  EXPECT_EQ(size.horz, 2.0f);
  RecordingViewContainer container;
  int window = 0;
  container.mWindow = &window;
  EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
}

// A press on a parameter control goes to the host's frame first, with its
// modifier bits and the frame's own. A taken click begins no gesture, and
// neither its drags nor its release reach the control.
TEST_F(AAXEditor, MouseDownIsOfferedToTheHost)
{
  mGUI->SetViewContainer(&mContainer);
  int x = 0, y = 0;
  PointOf(kThreshold, &x, &y);
  struct Row
  {
    IMouseState mouse;
    uint32_t frameBits;
    AAX_Result answer;
    const char* offered;
    bool gesture;
  };
  const Row rows[] = {
    {IMouseState(true, false, false, true, false), 0x20, AAX_SUCCESS, "mousedown 1 40", false},
    {IMouseState(false, true, true, false, true), 0, AAX_SUCCESS, "mousedown 1 21", false},
    {IMouseState(true, false, false, false, false), 0, 1, "mousedown 1 0", true},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.offered);
    mContainer.mCalls.clear();
    mAutomation.mCalls.clear();
    mContainer.mModifiers = r.frameBits;
    mContainer.mMouseDownAnswer = r.answer;
    IMouseState mouse = r.mouse;
    const double value = mPlug->GetParam(kThreshold)->Value();
    mEditor->OnMouseDown(x, y, &mouse);
    mEditor->OnMouseDrag(x, y + 40, &mouse);
    mEditor->OnMouseUp(x, y + 40, &mouse);
    EXPECT_EQ(mContainer.mCalls, std::vector<std::string>({r.offered}));
    if (r.gesture)
    {
      ASSERT_GE(mAutomation.mCalls.size(), 2u);
      EXPECT_EQ(mAutomation.mCalls.front(), "touch 1");
      EXPECT_EQ(mAutomation.mCalls.back(), "release 1");
    }
    else
    {
      EXPECT_TRUE(mAutomation.mCalls.empty());
      EXPECT_EQ(mPlug->GetParam(kThreshold)->Value(), value);
    }
  }

  // A click on a control without a parameter never reaches the frame.
  mContainer.mCalls.clear();
  PointOf(-1, &x, &y);
  IMouseState left(true, false, false, false, false);
  mEditor->OnMouseDown(x, y, &left);
  mEditor->OnMouseUp(x, y, &left);
  EXPECT_TRUE(mContainer.mCalls.empty());

  // Without a frame the press is the editor's own.
  mGUI->SetViewContainer(nullptr);
  mAutomation.mCalls.clear();
  PointOf(kThreshold, &x, &y);
  mEditor->OnMouseDown(x, y, &left);
  mEditor->OnMouseUp(x, y, &left);
  EXPECT_TRUE(mContainer.mCalls.empty());
  ASSERT_GE(mAutomation.mCalls.size(), 2u);
  EXPECT_EQ(mAutomation.mCalls.front(), "touch 1");
  EXPECT_EQ(mAutomation.mCalls.back(), "release 1");
}

// The three threads at once: a user drags the Threshold knob and the editor
// redraws, the host applies values, restores and compares chunks, blocks
// render with Auto Input and Auto Output writing Input and Output. Run under
// ThreadSanitizer (./test.sh runs this program in that build too).
TEST_F(AAXEditor, UserHostAndRenderThreadsTogether)
{
  ASSERT_EQ(mGUI->SetViewContainer(&mContainer), AAX_SUCCESS);
  int x = 0, y = 0;
  PointOf(kThreshold, &x, &y);
  ASSERT_EQ(mEffectParams->OnHostParameterValue("12", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  ASSERT_EQ(mEffectParams->OnHostParameterValue("14", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  // A state of another Model, which no thread sets: it never matches.
  std::vector<char> otherModel(kAAX_ChunkHeaderSize + 1024, 0);
  AAX_SPlugInChunk* other = reinterpret_cast<AAX_SPlugInChunk*>(otherModel.data());
  other->fChunkID = (AAX_CTypeID) mPlug->GetUniqueID();
  ASSERT_EQ(mEffectParams->OnHostParameterValue("5", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  ASSERT_EQ(mEffectParams->WriteStateChunk(other->fChunkID, other), AAX_SUCCESS);
  ASSERT_EQ(mEffectParams->OnHostParameterValue("5", 0.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  std::vector<char> saved(kAAX_ChunkHeaderSize + 1024, 0);
  AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(saved.data());
  chunk->fChunkID = (AAX_CTypeID) mPlug->GetUniqueID();
  ASSERT_EQ(mEffectParams->WriteStateChunk(chunk->fChunkID, chunk), AAX_SUCCESS);

  std::atomic<bool> stop {false};
  std::atomic<int> blocks {0}, hostRounds {0}, badCompares {0};
  std::thread render([&] {
    std::vector<float> in[3], out[2];
    float* inPtrs[3];
    float* outPtrs[2];
    for (int c = 0; c < 3; ++c)
    {
      in[c].assign(64, 0.25f);
      inPtrs[c] = in[c].data();
    }
    for (int c = 0; c < 2; ++c)
    {
      out[c].assign(64, 0.0f);
      outPtrs[c] = out[c].data();
    }
    for (int b = 0; !stop.load(); ++b)
    {
      Render(2, b % 2 == 0, 64, inPtrs, outPtrs);
      blocks.fetch_add(1);
    }
  });
  std::thread host([&] {
    for (int round = 0; !stop.load(); ++round)
    {
      mEffectParams->OnHostParameterValue("1", (double) (round % 10) / 10.0, AAX_eUpdateSource_Parameter);
      mEffectParams->OnHostParameterValue("MasterBypassID", round % 3 == 0 ? 1.0 : 0.0, AAX_eUpdateSource_Parameter);
      mEffectParams->ReadStateChunk(chunk->fChunkID, chunk);
      bool equal = true;
      if (mEffectParams->CompareStateChunk(other, &equal) != AAX_SUCCESS || equal) badCompares.fetch_add(1);
      hostRounds.fetch_add(1);
    }
  });
  IMouseState left(true, false, false, false, false);
  for (int i = 0; i < 50 || blocks.load() < 50 || hostRounds.load() < 50; ++i)
  {
    mEditor->OnMouseDown(x, y, &left);
    mEditor->OnMouseDrag(x, y - 20, &left);
    mEditor->OnMouseUp(x, y - 20, &left);
    mEditor->PumpFrame();
    if (i > 100000) break;
  }
  stop.store(true);
  render.join();
  host.join();
  EXPECT_GE(blocks.load(), 50);
  EXPECT_GE(hostRounds.load(), 50);
  EXPECT_EQ(badCompares.load(), 0);
  // Every gesture the user made reached the host whole.
  int touches = 0, releases = 0;
  for (const std::string& call : mAutomation.mCalls)
  {
    if (call == "touch 1") ++touches;
    if (call == "release 1") ++releases;
  }
  EXPECT_GE(touches, 50);
  EXPECT_EQ(touches, releases);
}
}  // namespace
