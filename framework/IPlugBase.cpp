/*
 * Implements the plug-in base the host adapters share: it owns the parameters, preset slots,
 * channel records, delay and editor, and moves audio between host buffers and the process
 * callback. Each channel record holds the address of its own entry in mInData or mOutData, so
 * binding a host or scratch buffer rewrites that entry, and ProcessBlock receives the arrays.
 * ProcessHostBlock takes mMutex, cuts the host block into slices of at most mBlockSize frames,
 * binds each run of buffers at the slice's offset, and runs either the processing path or the
 * bypass path. Float buffers go through double scratch buffers that are converted back afterwards,
 * which is why SetBlockSize must come before processing. State is the parameters' plain values,
 * read back as 8-byte little-endian doubles.
 */
#include "framework/IPlugBase.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/Trace.h"

namespace
{
void CopyName(char* dst, size_t size, const char* src)
{
  // Output is cut to size - 1 characters, and a null source is stored as an empty string.
  std::snprintf(dst, size, "%s", src ? src : "");
}

// Reads one "%d-%d" token; false when it is malformed.
bool ParseChannelIOToken(const char* tok, size_t len, int* nIn, int* nOut)
{
  char buf[32];
  // Tokens of 32 or more characters are refused.
  if (len >= sizeof(buf)) return false;
  std::memcpy(buf, tok, len);
  buf[len] = 0;
  int consumed = 0;
  // Through %n, text after the numbers is refused: "1-2" passes, while "2-2x" and "1--2" fail.
  return std::sscanf(buf, "%d-%d%n", nIn, nOut, &consumed) == 2 && consumed == (int) len && *nIn >= 0 &&
         *nOut >= 0;
}

void ZeroBuf(double* p, int n)
{
  // Nothing is written for a null pointer or a non-positive count.
  if (p && n > 0) std::memset(p, 0, sizeof(double) * (size_t) n);
}

// Host samples and the scratch buffers never overlap; the loops vectorise.
void FloatToDouble(const float* __restrict src, double* __restrict dst, int n)
{
  for (int s = 0; s < n; ++s) dst[s] = (double) src[s];
}

void DoubleToFloat(const double* __restrict src, float* __restrict dst, int n)
{
  for (int s = 0; s < n; ++s) dst[s] = (float) src[s];
}
}  // namespace

HostCode IdentifyHost(const char* hostName)
{
  struct Key
  {
    const char* key;
    HostCode code;
  };
  // The host name, copied into lower through ToLowerCopy, is searched for each key in table order,
  // and the first key found decides; a name containing both "cubase" and "live" is Cubase.
  static const Key kKeys[] = {
    { "cubase", kHostCubase },         { "reaper", kHostReaper },
    { "nuendo", kHostNuendo },         { "cakewalk", kHostCakewalk },
    { "samplitude", kHostSamplitude }, { "fruity", kHostFruity },
    { "live", kHostLive },             { "melodyne", kHostMelodyne },
    { "vstmanlib", kHostVSTManLib },   { "aulab", kHostAULab },
    { "garageband", kHostGarageBand }, { "forte", kHostForte },
    { "chainer", kHostChainer },       { "audition", kHostAudition },
    { "orion", kHostOrion },           { "sawstudio", kHostSAWStudio },
    { "logic", kHostLogic },           { "digital", kHostDigitalPerformer },
    { "audiomulch", kHostAudioMulch }, { "presonus", kHostPresonus },
    { "vst3plugintesthost", kHostVST3TestHost },
    { "protools", kHostProTools },     { "ardour", kHostArdour },
    { "standalone", kHostStandalone },
  };
  char lower[256];
  ToLowerCopy(lower, sizeof(lower), hostName);
  for (const Key& k : kKeys)
    if (std::strstr(lower, k.key)) return k.code;
  return kHostUnknown;
}

void GetVersionStr(int version, char* out, int outSize)
{
  if (!out || outSize < 1) return;
  // The cast to unsigned keeps the shifts defined for a negative version. The major number sits in
  // bits 16 and above, the minor in bits 8 to 15, the patch in the low byte: 0x010203 prints
  // "v1.2.3".
  const unsigned v = (unsigned) version;
  std::snprintf(out, (size_t) outSize, "v%d.%d.%d", (int) (v >> 16), (int) ((v >> 8) & 0xff), (int) (v & 0xff));
}

// ---------------------------------------------------------------- construction

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
                     int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument,
                     PlugAPI plugAPI)
  : mUniqueID(uniqueID), mMfrID(mfrID), mVersion(vendorVersion), mAPI(plugAPI),
    mHasStateChunks(hasStateChunks), mIsInstrument(isInstrument), mDoesMidi(doesMidi),
    mLatency(latency > 0 ? latency : 0)
{
  char stamp[48];
  Trace("IPlugBase::IPlugBase", __LINE__, "%s:%s", effectName, CurrentTimeStamp(stamp, sizeof(stamp)));

  // These objects are owned by the lists and deleted in the destructor.
  for (int i = 0; i < nParams; ++i) mParams.Add(new IParam);
  for (int i = 0; i < nPresets; ++i) mPresets.Add(new PresetSlot);

  CopyName(mEffectName, sizeof(mEffectName), effectName);
  CopyName(mProductName, sizeof(mProductName), productName);
  CopyName(mMfrName, sizeof(mMfrName), mfrName);

  // Blank-separated "in-out" tokens; runs of blanks are skipped.
  int nInputs = 0, nOutputs = 0;
  const char* p = channelIOStr ? channelIOStr : "";
  while (*p)
  {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* end = std::strchr(p, ' ');
    const size_t len = end ? (size_t) (end - p) : std::strlen(p);
    int nIn = 0, nOut = 0;
    const bool channelIOStrValid = ParseChannelIOToken(p, len, &nIn, &nOut);
    // A debug build stops on a malformed token; otherwise the token is skipped and parsing goes
    // on.
    assert(channelIOStrValid);
    if (channelIOStrValid)
    {
      mChannelIO.Add(new ChannelIOPair(nIn, nOut));
      // The channel counts are the largest of any pair: "1-1 2-2 0-2" gives 2 inputs and 2
      // outputs.
      if (nIn > nInputs) nInputs = nIn;
      if (nOut > nOutputs) nOutputs = nOut;
    }
    // p now points at a blank or at the terminator; the inner loop skips the blank.
    p += len;
  }

  mInData.Resize(nInputs);
  mOutData.Resize(nOutputs);
  for (int i = 0; i < nInputs; ++i)
  {
    InputChannel* ch = mInChannels.Add(new InputChannel);
    mInData.Get()[i] = nullptr;
    // The channel keeps the address of its own mInData slot, so writing *mSrc changes what
    // ProcessBlock reads. These addresses stay valid only while mInData is not resized.
    ch->mSrc = mInData.Get() + i;
  }
  for (int i = 0; i < nOutputs; ++i)
  {
    OutputChannel* ch = mOutChannels.Add(new OutputChannel);
    mOutData.Get()[i] = nullptr;
    ch->mDest = mOutData.Get() + i;
  }
  const int widest = nInputs > nOutputs ? nInputs : nOutputs;
  // One offset array per sample type, as wide as the widest side; Offset fills at most this many
  // entries.
  mSlice64.Resize(widest);
  mSlice32.Resize(widest);
}

IPlugBase::~IPlugBase()
{
  // The editor installed by SetEditorGraphics is owned here. Empty(true) also deletes each element
  // of a list.
  delete mGraphics;
  mGraphics = nullptr;
  mParams.Empty(true);
  mPresets.Empty(true);
  mInChannels.Empty(true);
  mOutChannels.Empty(true);
  mChannelIO.Empty(true);
  mInputBusLabels.Empty(true);
  mOutputBusLabels.Empty(true);
  delete mDelay;
  mDelay = nullptr;
  mParamGroups.Free();
}

void IPlugBase::CreateDelay()
{
  // The delay is made once, and only when there are inputs, with the latency current at that
  // moment; later changes reach it through SetLatency.
  if (!mDelay && NInChannels() > 0) mDelay = new MultiChannelDelay(NInChannels(), NOutChannels(), mLatency);
}

// ---------------------------------------------------------------- description

bool IPlugBase::LegalIO(int nIn, int nOut) const
{
  bool legal = false;
  for (int i = 0; i < mChannelIO.GetSize() && !legal; ++i)
  {
    const ChannelIOPair* pair = mChannelIO.Get(i);
    // A negative count matches anything: LegalIO(-1, 2) is true when any pair has 2 outputs.
    legal = (nIn < 0 || nIn == pair->mIn) && (nOut < 0 || nOut == pair->mOut);
  }
  Trace("IPlugBase::LegalIO", __LINE__, "%d:%d:%s", nIn, nOut, legal ? "legal" : "illegal");
  return legal;
}

void IPlugBase::SetHost(const char* hostName, int hostVersion)
{
  mHost = IdentifyHost(hostName);
  mHostVersion = hostVersion;
  char vStr[32];
  GetVersionStr(hostVersion, vStr, sizeof(vStr));
  Trace("IPlugBase::SetHost", __LINE__, "host_%sknown:%s:%s", mHost == kHostUnknown ? "un" : "",
        hostName ? hostName : "", vStr);
}

void IPlugBase::SetInputLabel(int idx, const char* label)
{
  if (InputChannel* ch = mInChannels.Get(idx)) ch->mLabel.Set(label);
}

void IPlugBase::SetOutputLabel(int idx, const char* label)
{
  if (OutputChannel* ch = mOutChannels.Get(idx)) ch->mLabel.Set(label);
}

namespace
{
void ReplaceLabel(WDL_PtrList<WDL_String>& list, int idx, const char* label)
{
  // A label already present at idx is deleted before its replacement goes in.
  if (idx < list.GetSize()) list.Delete(idx, true);
  list.Insert(idx, new WDL_String(label));
}
}  // namespace

void IPlugBase::SetInputBusLabel(int idx, const char* label)
{
  // Only input buses 0 and 1 take labels, while any non-negative output bus index does.
  if (idx == 0 || idx == 1) ReplaceLabel(mInputBusLabels, idx, label);
}

void IPlugBase::SetOutputBusLabel(int idx, const char* label)
{
  if (idx >= 0) ReplaceLabel(mOutputBusLabels, idx, label);
}

const char* IPlugBase::GetInputBusLabel(int idx) const
{
  const WDL_String* s = mInputBusLabels.Get(idx);
  return s ? s->Get() : "";
}

const char* IPlugBase::GetOutputBusLabel(int idx) const
{
  const WDL_String* s = mOutputBusLabels.Get(idx);
  return s ? s->Get() : "";
}

// ---------------------------------------------------------------- virtual hooks

void IPlugBase::Reset()
{
  // The default hooks only take and release mMutex. SetParameterFromGUI and UnserializeParams call
  // OnParamChange while they already hold it, so the lock is taken recursively there.
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::OnParamChange(int /*paramIdx*/)
{
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::OnActivate(bool /*active*/)
{
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::ProcessMidiMessage(IMidiMessage* msg)
{
  // By default, MIDI is forwarded unchanged.
  SendMidiMessage(msg);
}

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  // By default, audio passes through: input j is copied to output j, and outputs without an input
  // are zeroed.
  CopyInputsToOutputs(inputs, outputs, nFrames);
}

void IPlugBase::SetEditorGraphics(IEditorBase* editor)
{
  if (!editor) return;
  WDL_MutexLock lock(&mMutex);
  // The editor receives every normalized value and builds its bitmaps before it becomes mGraphics.
  // Passing the current editor again keeps it; a different editor replaces the old one, which is
  // deleted.
  for (int i = 0; i < NParams(); ++i) editor->SetParameterFromPlug(i, GetParam(i)->GetNormalized(), true);
  editor->CreateDrawBitmaps();
  if (mGraphics != editor) delete mGraphics;
  mGraphics = editor;
}

void IPlugBase::RefreshParamControls()
{
  if (!mGraphics) return;
  // Plain values are pushed here, with normalized set to false, unlike in SetEditorGraphics.
  for (int i = 0; i < NParams(); ++i) mGraphics->SetParameterFromPlug(i, GetParam(i)->mValue, false);
}

// ---------------------------------------------------------------- parameter changes, presets, state

void IPlugBase::SetParameterFromGUI(int paramIdx, double normalized)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  WDL_MutexLock lock(&mMutex);
  Trace("IPlugBase::SetParameterFromGUI", __LINE__, "%d:%f", paramIdx, normalized);
  // The value is stored before the host and OnParamChange hear of it. The host receives the
  // caller's normalized value, not the clamped and snapped one.
  param->SetNormalized(normalized);
  InformHostOfParamChange(paramIdx, normalized);
  OnParamChange(paramIdx);
}

bool IPlugBase::SerializeState(StateChunk* chunk)
{
  return SerializeParams(chunk);
}

int IPlugBase::UnserializeState(const StateChunk* chunk, int startPos)
{
  return UnserializeParams(chunk, startPos);
}

bool IPlugBase::SerializeParams(StateChunk* chunk)
{
  if (!chunk) return false;
  WDL_MutexLock lock(&mMutex);
  // One double per parameter, in index order, with no count or header, so reading back depends on
  // NParams being the same.
  for (int i = 0; i < NParams(); ++i) chunk->Put(GetParam(i)->mValue);
  return true;
}

// The block is checked whole before anything changes: too short or holding a
// non-finite value is refused with -1.
const unsigned char* IPlugBase::CheckParamBlock(const StateChunk* chunk, int startPos) const
{
  const int n = NParams();
  // The division avoids overflow: with 3 parameters, startPos 4 and 27 bytes, (27 - 4) / 8 = 2 is
  // below 3, so the block is refused.
  if (!chunk || startPos < 0 || startPos > chunk->Size() || (chunk->Size() - startPos) / 8 < n) return nullptr;
  const unsigned char* data = chunk->GetBytes() + startPos;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(GetLE64(data + 8 * i))) return nullptr;
  return data;
}

int IPlugBase::UnserializeParams(const StateChunk* chunk, int startPos)
{
  WDL_MutexLock lock(&mMutex);
  const int n = NParams();
  const unsigned char* data = CheckParamBlock(chunk, startPos);
  if (!data) return -1;

  for (int i = 0; i < n; ++i)
  {
    IParam* param = GetParam(i);
    double v = GetLE64(data + 8 * i);
    // Stored values are clamped to the range but not snapped to the step.
    if (v < param->mMin) v = param->mMin;
    if (v > param->mMax) v = param->mMax;
    param->mValue = v;
    Trace("IPlugBase::UnserializeParams", __LINE__, "%d %s %f", i, param->GetName(), v);
  }
  // The handlers run only after every value is set, so each one sees the complete new state.
  for (int i = 0; i < n; ++i) OnParamChange(i);
  // The position just past the block lets an override of UnserializeState read further data.
  return startPos + 8 * n;
}

bool IPlugBase::StateEquals(const unsigned char* data, int dataSize, int startIdx)
{
  // Other threads write values under the mutex, the render thread too.
  WDL_MutexLock lock(&mMutex);
  const int n = NParams();
  // With no parameters, any data counts as equal.
  if (n == 0) return true;
  // The check is done in long long, so a large startIdx cannot overflow; 8 * (startIdx + n) bytes
  // are required.
  if (!data || startIdx < 0 || dataSize < 0 || (long long) dataSize < 8LL * ((long long) startIdx + n)) return false;
  bool equal = true;
  const unsigned char* p = data + 8 * (size_t) startIdx;
  for (int i = 0; i < n; ++i)
  {
    const float diff = (float) GetParam(i)->mValue - (float) GetLE64(p + 8 * i);
    // Values are compared as floats within 1e-5; written this way, a NaN on either side counts as
    // unequal.
    if (!(std::fabs(diff) < 0.00001f)) equal = false;
  }
  return equal;
}

void IPlugBase::CreateDefaultPresets(const char* name, int count)
{
  // Each round stores the current state in the first slot not yet initialized. count 3 fills the
  // next three free slots, and a round finds nothing to do once none are free.
  for (int round = 0; round < count; ++round)
  {
    for (int i = 0; i < NPresets(); ++i)
    {
      PresetSlot* slot = mPresets.Get(i);
      if (slot->mInitialized) continue;
      slot->mInitialized = true;
      // A null name gives "Empty".
      CopyName(slot->mName, sizeof(slot->mName), name ? name : "Empty");
      slot->mChunk.Clear();
      SerializeState(&slot->mChunk);
      break;
    }
  }
}

void IPlugBase::CreateUserPresetName(const WDL_PtrList<PresetSlot>* list, char* out, int outSize) const
{
  if (!out || outSize < 1) return;
  int count = 0;
  for (int i = 0; list && i < list->GetSize(); ++i)
    if (std::strstr(list->Get(i)->mName, "user preset")) ++count;
  std::snprintf(out, (size_t) outSize, "%s %d", "user preset", count + 1);
}

bool IPlugBase::RestorePreset(int idx)
{
  PresetSlot* slot = mPresets.Get(idx);
  if (!slot) return false;

  bool ok;
  if (slot->mInitialized)
  {
    // Success requires the reader to return a position past 0.
    ok = UnserializeState(&slot->mChunk, 0) > 0;
  }
  else
  {
    // An empty slot leaves the parameters alone and instead captures the current state under a new
    // user name.
    slot->mInitialized = true;
    CreateUserPresetName(&mPresets, slot->mName, sizeof(slot->mName));
    slot->mChunk.Clear();
    ok = SerializeState(&slot->mChunk);
  }
  if (ok)
  {
    // The current index, the hook and the controls change only on success.
    mCurrentPresetIdx = idx;
    OnPresetRestored();
    RefreshParamControls();
  }
  return ok;
}

const char* IPlugBase::GetPresetName(int idx) const
{
  const PresetSlot* slot = mPresets.Get(idx);
  return slot ? slot->mName : "";
}

// ---------------------------------------------------------------- channels and the processing frame

void IPlugBase::ConnectInputChannels(int first, int count, bool connected)
{
  // The counter goes up on every call, even one that changes nothing.
  ++mConnectionChanges;
  if (first < 0) return;
  // The end is computed in long long, so first + count cannot overflow, and a non-positive count
  // touches no channel.
  const long long end = (long long) first + (count > 0 ? count : 0);
  for (int i = first; i < NInChannels() && i < end; ++i)
  {
    InputChannel* ch = mInChannels.Get(i);
    ch->mConnected = connected;
    // A disconnected input reads its scratch buffer.
    if (!connected) *ch->mSrc = ch->mScratchBuf.Get();
  }
}

int IPlugBase::ConnectHostInputs(int nMain, bool sidechain, int mainWidth)
{
  const int nCh = NInChannels();
  // The main count is clamped to 0 through NInChannels; the first nMain channels are connected and
  // the rest disconnected.
  nMain = nMain < 0 ? 0 : (nMain > nCh ? nCh : nMain);
  ConnectInputChannels(0, nMain, true);
  ConnectInputChannels(nMain, nCh - nMain, false);
  // The sidechain sits at the larger of nMain and mainWidth, where a negative mainWidth counts as
  // 0: nMain 1 with mainWidth 2 puts it at 2 and leaves channel 1 disconnected. The result is -1
  // when no sidechain is wanted or no channel is left for it.
  const int sidechainChannel = nMain > mainWidth ? nMain : (mainWidth < 0 ? 0 : mainWidth);
  if (!sidechain || sidechainChannel >= nCh) return -1;
  ConnectInputChannels(sidechainChannel, 1, true);
  return sidechainChannel;
}

void IPlugBase::ConnectOutputChannels(int first, int count, bool connected)
{
  ++mConnectionChanges;
  if (first < 0) return;
  const long long end = (long long) first + (count > 0 ? count : 0);
  for (int i = first; i < NOutChannels() && i < end; ++i)
  {
    OutputChannel* ch = mOutChannels.Get(i);
    ch->mConnected = connected;
    if (!connected)
    {
      *ch->mDest = ch->mScratchBuf.Get();
      // With mFDest cleared, ConvertOutputsToFloat skips the channel.
      ch->mFDest = nullptr;
    }
  }
}

// A null host buffer counts as an unconnected channel for the call: the
// channel reads silence from its scratch buffer.
void IPlugBase::BindInputBuffers(int first, int count, double** hostBuffers, int nFrames)
{
  if (first < 0) return;
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  const long long end = (long long) first + (count > 0 ? count : 0);
  int next = 0;
  for (int i = first; i < NInChannels() && i < end; ++i)
  {
    InputChannel* ch = mInChannels.Get(i);
    if (!ch->mConnected) continue;
    // Only connected channels consume host buffers, in order: the k-th connected channel of the
    // run takes hostBuffers[k].
    double* buf = hostBuffers ? hostBuffers[next++] : nullptr;
    if (buf)
    {
      *ch->mSrc = buf;
    }
    else
    {
      SilenceScratch(ch);
      *ch->mSrc = ch->mScratchBuf.Get();
    }
  }
}

// A missing host buffer reads the scratch buffer, zeroed once over the
// prepared size: a later, longer block reads zeros too.
void IPlugBase::SilenceScratch(InputChannel* ch)
{
  // The buffer is zeroed only on its first silent use after holding converted input.
  if (ch->mScratchSilent) return;
  ZeroBuf(ch->mScratchBuf.Get(), mBlockSize);
  ch->mScratchSilent = true;
}

void IPlugBase::BindInputBuffers(int first, int count, float** hostBuffers, int nFrames)
{
  if (first < 0) return;
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  const long long end = (long long) first + (count > 0 ? count : 0);
  int next = 0;
  for (int i = first; i < NInChannels() && i < end; ++i)
  {
    DBGMSG("attaching channel %d ...", i);
    InputChannel* ch = mInChannels.Get(i);
    if (ch->mConnected)
    {
      const float* src = hostBuffers ? hostBuffers[next++] : nullptr;
      double* dst = ch->mScratchBuf.Get();
      if (src)
      {
        // Only nFrames samples are converted; the remainder of the buffer keeps what it held.
        FloatToDouble(src, dst, nFrames);
        // Marking the buffer not silent makes the next missing buffer zero it again.
        ch->mScratchSilent = false;
      }
      else
      {
        SilenceScratch(ch);
      }
      *ch->mSrc = dst;
    }
    DBGMSG("done\n");
  }
}

void IPlugBase::BindOutputBuffers(int first, int count, double** hostBuffers)
{
  if (first < 0) return;
  const long long end = (long long) first + (count > 0 ? count : 0);
  int next = 0;
  for (int i = first; i < NOutChannels() && i < end; ++i)
  {
    OutputChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected) continue;
    double* buf = hostBuffers ? hostBuffers[next++] : nullptr;
    *ch->mDest = buf ? buf : ch->mScratchBuf.Get();
    ch->mFDest = nullptr;
  }
}

void IPlugBase::BindOutputBuffers(int first, int count, float** hostBuffers)
{
  if (first < 0) return;
  const long long end = (long long) first + (count > 0 ? count : 0);
  int next = 0;
  for (int i = first; i < NOutChannels() && i < end; ++i)
  {
    OutputChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected) continue;
    *ch->mDest = ch->mScratchBuf.Get();
    // Processing writes the double scratch buffer, and ConvertOutputsToFloat later copies it into
    // this host buffer.
    ch->mFDest = hostBuffers ? hostBuffers[next++] : nullptr;
  }
}

void IPlugBase::CopyInputsToOutputs(double** inputs, double** outputs, int nFrames)
{
  if (nFrames <= 0 || !outputs) return;
  const int nIn = NInChannels(), nOut = NOutChannels();
  for (int j = 0; j < nOut; ++j)
  {
    double* out = outputs[j];
    if (!out) continue;
    const double* in = (j < nIn && inputs) ? inputs[j] : nullptr;
    // memmove allows in and out to overlap, as when a host processes in place.
    if (in)
      std::memmove(out, in, sizeof(double) * (size_t) nFrames);
    else
      ZeroBuf(out, nFrames);
  }
}

void IPlugBase::ConvertOutputsToFloat(int nFrames)
{
  for (int j = 0; j < NOutChannels(); ++j)
  {
    OutputChannel* ch = mOutChannels.Get(j);
    // Disconnected channels, channels with no float target and null destinations are skipped.
    if (!ch->mConnected || !ch->mFDest || !*ch->mDest) continue;
    DoubleToFloat(*ch->mDest, ch->mFDest, nFrames);
  }
}

void IPlugBase::PassInputsToOutputs(double, int nFrames)
{
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  if (nFrames <= 0) return;
  double** in = mInData.Get();
  double** out = mOutData.Get();
  // With latency and a delay, bypassed input comes out delayed through mDelay, and outputs beyond
  // the delay's inputs are zeroed.
  if (mLatency && mDelay)
  {
    mDelay->ProcessBlock(in, out, nFrames);
    for (int j = (int) mDelay->mNIn; j < NOutChannels(); ++j) ZeroBuf(out[j], nFrames);
  }
  else
  {
    // The qualified call skips any override, so bypass is a plain copy.
    IPlugBase::ProcessBlock(in, out, nFrames);
  }
}

void IPlugBase::PassInputsToOutputs(float, int nFrames)
{
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  if (nFrames <= 0) return;
  // Float bypass runs the double path on the scratch buffers and then converts.
  PassInputsToOutputs(0.0, nFrames);
  ConvertOutputsToFloat(nFrames);
}

void IPlugBase::ProcessBoundBuffers(double, int nFrames)
{
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  if (nFrames <= 0) return;
  // The virtual call reaches the plug-in's own ProcessBlock.
  ProcessBlock(mInData.Get(), mOutData.Get(), nFrames);
}

void IPlugBase::ProcessBoundBuffers(float, int nFrames)
{
  if (nFrames > mBlockSize) nFrames = mBlockSize;
  if (nFrames <= 0) return;
  ProcessBlock(mInData.Get(), mOutData.Get(), nFrames);
  ConvertOutputsToFloat(nFrames);
}

template <class Sample>
void IPlugBase::ProcessHostSlices(const HostChannels<Sample>* inputs, int nInputRuns,
                                  const HostChannels<Sample>* outputs, int nOutputRuns, int nFrames, bool bypassed,
                                  Sample** offsetBuffers)
{
  // Nothing is processed until a block size is set.
  if (nFrames <= 0 || mBlockSize <= 0) return;
  const int width = mSlice64.GetSize();
  // The run's buffers advanced by offset frames (null stays null).
  auto Offset = [&](const HostChannels<Sample>& run, int offset) -> Sample** {
    // With offset 0, the host array is passed as it is. Otherwise the advanced pointers are
    // written into offsetBuffers, which every run shares; each Bind call reads them before the
    // next Offset call overwrites them.
    if (!run.mBuffers || offset == 0) return run.mBuffers;
    for (int k = 0; k < run.mCount && k < width; ++k)
      offsetBuffers[k] = run.mBuffers[k] ? run.mBuffers[k] + offset : nullptr;
    return offsetBuffers;
  };
  for (int done = 0; done < nFrames;)
  {
    // 1000 frames with a block size of 256 run as slices of 256, 256, 256 and 232.
    const int n = nFrames - done < mBlockSize ? nFrames - done : mBlockSize;
    for (int r = 0; inputs && r < nInputRuns; ++r)
      BindInputBuffers(inputs[r].mFirst, inputs[r].mCount, Offset(inputs[r], done), n);
    for (int r = 0; outputs && r < nOutputRuns; ++r)
      BindOutputBuffers(outputs[r].mFirst, outputs[r].mCount, Offset(outputs[r], done));
    if (bypassed)
      PassInputsToOutputs(Sample(), n);
    else
      ProcessBoundBuffers(Sample(), n);
    done += n;
  }
}

void IPlugBase::ProcessHostBlock(const HostChannels<double>* inputs, int nInputRuns,
                                 const HostChannels<double>* outputs, int nOutputRuns, int nFrames, bool bypassed)
{
  // The mutex is held across every slice of the host block.
  WDL_MutexLock lock(&mMutex);
  ProcessHostBlockLocked(inputs, nInputRuns, outputs, nOutputRuns, nFrames, bypassed);
}

void IPlugBase::ProcessHostBlock(const HostChannels<float>* inputs, int nInputRuns,
                                 const HostChannels<float>* outputs, int nOutputRuns, int nFrames, bool bypassed)
{
  WDL_MutexLock lock(&mMutex);
  ProcessHostBlockLocked(inputs, nInputRuns, outputs, nOutputRuns, nFrames, bypassed);
}

void IPlugBase::ProcessHostBlockLocked(const HostChannels<double>* inputs, int nInputRuns,
                                       const HostChannels<double>* outputs, int nOutputRuns, int nFrames,
                                       bool bypassed)
{
  // Each sample type uses its own offset array.
  ProcessHostSlices(inputs, nInputRuns, outputs, nOutputRuns, nFrames, bypassed, mSlice64.Get());
}

void IPlugBase::ProcessHostBlockLocked(const HostChannels<float>* inputs, int nInputRuns,
                                       const HostChannels<float>* outputs, int nOutputRuns, int nFrames,
                                       bool bypassed)
{
  ProcessHostSlices(inputs, nInputRuns, outputs, nOutputRuns, nFrames, bypassed, mSlice32.Get());
}

void IPlugBase::ClearScratchBuffers()
{
  for (int i = 0; i < NInChannels(); ++i)
  {
    InputChannel* ch = mInChannels.Get(i);
    // Input scratch buffers are also marked silent, so SilenceScratch will not zero them again.
    ZeroBuf(ch->mScratchBuf.Get(), mBlockSize);
    ch->mScratchSilent = true;
  }
  for (int i = 0; i < NOutChannels(); ++i) ZeroBuf(mOutChannels.Get(i)->mScratchBuf.Get(), mBlockSize);
}

void IPlugBase::SetBlockSize(int frames)
{
  // A negative size is ignored, and an unchanged size keeps the buffers as they are.
  if (frames < 0) return;
  WDL_MutexLock lock(&mMutex);
  if (frames == mBlockSize) return;
  for (int i = 0; i < NInChannels(); ++i)
  {
    InputChannel* ch = mInChannels.Get(i);
    const double* old = ch->mScratchBuf.Get();
    ZeroBuf(ch->mScratchBuf.Resize(frames), frames);
    ch->mScratchSilent = true;
    // Resize can move the buffer, so a pointer that named the old scratch buffer, or that belongs
    // to a disconnected channel, is moved to the new one; pointers to host buffers are kept.
    if (!ch->mConnected || *ch->mSrc == old) *ch->mSrc = ch->mScratchBuf.Get();
  }
  for (int i = 0; i < NOutChannels(); ++i)
  {
    OutputChannel* ch = mOutChannels.Get(i);
    const double* old = ch->mScratchBuf.Get();
    ZeroBuf(ch->mScratchBuf.Resize(frames), frames);
    if (!ch->mConnected || *ch->mDest == old) *ch->mDest = ch->mScratchBuf.Get();
  }
  // mBlockSize changes only after every buffer is resized and zeroed.
  mBlockSize = frames;
}

void IPlugBase::SetLatency(int samples)
{
  if (samples < 0) return;
  WDL_MutexLock lock(&mMutex);
  mLatency = samples;
  // Without a delay, only the value is stored, and CreateDelay uses it when it runs.
  if (mDelay) mDelay->SetLength(samples);
}
