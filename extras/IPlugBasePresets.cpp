// IPlugBase members of the RTAS Windows module: the all-presets block,
// preset source texts, and program and bank files.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extras/Base64.h"
#include "extras/PresetFiles.h"
#include "framework/IPlugBase.h"
#include "framework/Trace.h"

namespace
{
// Preset names are stored with at most this many bytes.
constexpr int kMaxPresetName = 255;

// Value text of the named-parameter form, in the C locale.
std::string ValueText(const IParam* p)
{
  const double v = p->Value();
  switch (p->Type())
  {
    // Bools become true or false, and ints and enums their integer; every other type is written in
    // fixed notation with six decimals.
    case kParamTypeBool: return v >= 0.5 ? "true" : "false";
    case kParamTypeInt:
    case kParamTypeEnum: return std::to_string(p->Int());
    default: break;
  }
  if (!std::isfinite(v)) return "0.000000";
  char buf[352];
  // to_chars does not depend on the locale. One byte is held back for the terminator written next.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf) - 1, v, std::chars_format::fixed, 6);
  *r.ptr = 0;
  return buf;
}

std::string BlobLine(const char* name, const StateChunk& chunk)
{
  // One source line holding the name, the chunk in base64 and its byte count.
  return std::string("MakePresetFromBlob(\"") + name + "\", \"" + Base64Encode(chunk.GetBytes(), chunk.Size()) +
         "\", " + std::to_string(chunk.Size()) + ");\n";
}

bool WriteText(const char* path, const std::string& text)
{
  return WriteWholeFile(path, text.data(), text.size(), true);
}
}  // namespace

void IPlugBase::SerializePresets(StateChunk* chunk)
{
  if (!chunk) return;
  for (int i = 0; i < NPresets(); ++i)
  {
    const PresetSlot* slot = mPresets.Get(i);
    Trace("IPlugBase::SerializePresets", __LINE__, "%d %s", i, slot->mName);
    int n = 0;
    while (n < kMaxPresetName && slot->mName[n]) ++n;
    // Each preset is stored as a 32-bit name length, the name bytes without a terminator, one
    // initialized flag byte, and then the slot's state only when the flag is set.
    chunk->Put((int32_t) n);
    chunk->PutBytes(slot->mName, n);
    const unsigned char init = slot->mInitialized ? 1 : 0;
    chunk->PutBytes(&init, 1);
    if (slot->mInitialized) chunk->PutBytes(slot->mChunk.GetBytes(), slot->mChunk.Size());
  }
}

int IPlugBase::UnserializePresets(const StateChunk* chunk, int startPos)
{
  if (!chunk) return -1;
  // The whole read runs under the plug's mutex.
  WDL_MutexLock lock(&mMutex);
  // First the whole block is checked, so a bad one changes nothing.
  struct Entry
  {
    int mNamePos, mNameLen, mStatePos;
    bool mInitialized;
  };
  std::vector<Entry> entries;
  int pos = startPos;
  for (int i = 0; i < NPresets(); ++i)
  {
    Entry e {};
    int32_t len = -1;
    pos = chunk->Get(&len, pos);
    // The length is bounded by the name limit and by the bytes left before any name is copied.
    if (pos < 0 || len < 0 || len > kMaxPresetName || len > chunk->Size() - pos) return -1;
    e.mNamePos = pos;
    e.mNameLen = len;
    pos += len;
    unsigned char init = 0;
    pos = chunk->GetBytes(&init, 1, pos);
    if (pos < 0) return -1;
    e.mInitialized = init != 0;
    e.mStatePos = pos;
    if (e.mInitialized)
    {
      if (!CheckParamBlock(chunk, pos)) return -1;
      // Assumes eight bytes per parameter in a preset's state block.
      pos += 8 * NParams();
    }
    entries.push_back(e);
  }

  for (int i = 0; i < NPresets(); ++i)
  {
    PresetSlot* slot = mPresets.Get(i);
    const Entry& e = entries[(size_t) i];
    // Copying starts only after every entry has been checked.
    std::memcpy(slot->mName, chunk->GetBytes() + e.mNamePos, (size_t) e.mNameLen);
    slot->mName[e.mNameLen] = 0;
    Trace("IPlugBase::UnserializePresets", __LINE__, "%d %s", i, slot->mName);
    slot->mInitialized = e.mInitialized;
    // The state is loaded into the plug and then serialized back into the slot. If loading fails,
    // the slot is still marked initialized but keeps its old chunk.
    if (e.mInitialized && UnserializeState(chunk, e.mStatePos) >= 0)
    {
      slot->mChunk.Clear();
      SerializeState(&slot->mChunk);
    }
  }
  // Loading leaves the last preset's values live; restoring the current preset brings the
  // parameters back to that slot.
  RestorePreset(mCurrentPresetIdx);
  // The position just past the block, for reading what follows.
  return pos;
}

void IPlugBase::ModifyCurrentPreset(const char* name)
{
  PresetSlot* slot = mPresets.Get(mCurrentPresetIdx);
  if (!slot) return;
  slot->mChunk.Clear();
  Trace("IPlugBase::ModifyCurrentPreset", __LINE__, "%d %s", mCurrentPresetIdx, slot->mName);
  SerializeState(&slot->mChunk);
  // A null or empty name keeps the old one; a longer name is cut to fit the slot.
  if (name && *name) std::snprintf(slot->mName, sizeof(slot->mName), "%s", name);
}

void IPlugBase::InformHostOfAllParams()
{
  WDL_MutexLock lock(&mMutex);
  // Every parameter is reported in its normalized form while the mutex is held.
  for (int i = 0; i < NParams(); ++i) InformHostOfParamChange(i, GetParam(i)->GetNormalized());
}

void IPlugBase::PutStateHeader(StateChunk* chunk)
{
  if (!chunk) return;
  // The chunk is cleared first, so the header must be written before anything else.
  chunk->Clear();
  chunk->Put(kStateHeaderID);
  chunk->Put(kStateHeaderVersion);
}

int IPlugBase::GetStateHeader(const StateChunk* chunk, int* pos)
{
  if (!chunk || !pos) return 0;
  int32_t id = 0;
  // A missing header or a wrong ID gives 0. An unreadable version gives -1 with *pos set to -1,
  // and otherwise *pos ends past the header.
  if (chunk->Get(&id, *pos) < 0 || id != kStateHeaderID) return 0;
  int32_t version = 0;
  *pos = chunk->Get(&version, *pos + 4);
  return *pos < 0 ? -1 : version;
}

int IPlugBase::EffectVersion(bool decimal) const
{
  // With decimal set, the stored version is converted by DecimalVersion.
  return decimal ? DecimalVersion(mVersion) : mVersion;
}

bool IPlugBase::WritePresetSource(const char* path, const char* const* paramIds)
{
  if (!paramIds) return false;
  // Builds one source call listing the parameter count, then an ID and a value for each parameter.
  std::string text = "  MakePresetFromNamedParams(\"name\", " + std::to_string(NParams());
  {
    WDL_MutexLock lock(&mMutex);
    for (int i = 0; i < NParams(); ++i)
      text += std::string(",\n    ") + (paramIds[i] ? paramIds[i] : "") + ", " + ValueText(GetParam(i));
  }
  text += ");\n";
  return WriteText(path, text);
}

bool IPlugBase::WriteCurrentPresetBlob(const char* path)
{
  const PresetSlot* slot = mPresets.Get(mCurrentPresetIdx);
  if (!slot) return false;
  return WriteText(path, BlobLine("name", slot->mChunk));
}

bool IPlugBase::WriteAllPresetBlobs(const char* path)
{
  std::string text;
  // Every slot is written, initialized or not, under its own name.
  for (int i = 0; i < NPresets(); ++i) text += BlobLine(mPresets.Get(i)->mName, mPresets.Get(i)->mChunk);
  return WriteText(path, text);
}

bool IPlugBase::WriteProgramFile(const WDL_String* path)
{
  // A null or empty path fails before any file is built.
  if (!path || !path->GetLength()) return false;
  const std::vector<unsigned char> bytes = MakeProgramFile(this);
  return WriteWholeFile(path->Get(), bytes.data(), bytes.size());
}

bool IPlugBase::WriteBankFile(const WDL_String* path)
{
  if (!path || !path->GetLength()) return false;
  const std::vector<unsigned char> bytes = MakeBankFile(this);
  return WriteWholeFile(path->Get(), bytes.data(), bytes.size());
}

bool IPlugBase::ReadProgramFile(const WDL_String* path)
{
  std::vector<unsigned char> bytes;
  // A missing path or a failed read returns false without touching the plug.
  if (!path || !ReadWholeFile(path->Get(), &bytes)) return false;
  return LoadProgramFile(this, bytes.data(), (int) bytes.size());
}

bool IPlugBase::ReadBankFile(const WDL_String* path)
{
  std::vector<unsigned char> bytes;
  if (!path || !ReadWholeFile(path->Get(), &bytes)) return false;
  return LoadBankFile(this, bytes.data(), (int) bytes.size());
}
