/*
 * Builds and parses program and bank files in memory. Helpers write and read big-endian integers,
 * floats and 28-byte names. The Make functions lay out a header followed by either a state chunk
 * or one float per parameter. The Load functions check the header against the plug-in before they
 * apply anything. The chunk form is used only when the plug-in has state chunks; otherwise values
 * are stored normalized. Loading holds the plug-in's mutex while parameters change, then selects
 * the loaded slot and tells the host.
 */
#include "extras/PresetFiles.h"

#include <cmath>
#include <cstring>

#include "framework/IPlugBase.h"

namespace
{
// Four-character codes: the file magic, value and chunk programs, then value and chunk banks.
constexpr int32_t kCcnK = MakeFourCC('C', 'c', 'n', 'K');
constexpr int32_t kFxCk = MakeFourCC('F', 'x', 'C', 'k');
constexpr int32_t kFPCh = MakeFourCC('F', 'P', 'C', 'h');
constexpr int32_t kFxBk = MakeFourCC('F', 'x', 'B', 'k');
constexpr int32_t kFBCh = MakeFourCC('F', 'B', 'C', 'h');

void PutBE32(std::vector<unsigned char>* out, int32_t v)
{
  const uint32_t u = (uint32_t) v;
  const unsigned char b[4] = { (unsigned char) (u >> 24), (unsigned char) (u >> 16), (unsigned char) (u >> 8),
                               (unsigned char) u };
  // The most significant byte goes first: 0x01020304 is written as 01 02 03 04.
  out->insert(out->end(), b, b + 4);
}

void PutBEFloat(std::vector<unsigned char>* out, float f)
{
  uint32_t u;
  // The float's bit pattern is copied rather than converted, so GetBEFloat gets it back exactly.
  std::memcpy(&u, &f, 4);
  PutBE32(out, (int32_t) u);
}

int32_t GetBE32(const unsigned char* p)
{
  return (int32_t) ((uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | (uint32_t) p[3]);
}

float GetBEFloat(const unsigned char* p)
{
  const uint32_t u = (uint32_t) GetBE32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

void PutName(std::vector<unsigned char>* out, const char* name)
{
  // The field is zero-filled, so a short name is padded and a 28-character name fills the field
  // with no terminator.
  unsigned char field[kProgramNameSize] = {};
  size_t n = 0;
  while (name && n < (size_t) kProgramNameSize && name[n]) ++n;
  if (n) std::memcpy(field, name, n);
  out->insert(out->end(), field, field + kProgramNameSize);
}

// The name ends at the first zero byte or after 28 characters.
void GetName(const unsigned char* p, char* out)
{
  // out must hold 29 bytes: up to 28 characters and the terminator.
  int n = 0;
  while (n < kProgramNameSize && p[n]) ++n;
  std::memcpy(out, p, (size_t) n);
  out[n] = 0;
}

void PutProgramHeader(std::vector<unsigned char>* out, IPlugBase* plug, int32_t byteSize, int32_t code,
                      const char* name)
{
  // Offsets: 0 magic, 4 byte size, 8 form code, 12 kind (1 program, 2 bank), 16 unique ID, 20
  // decimal version, 24 parameter count, 28 name, 56 total.
  PutBE32(out, kCcnK);
  PutBE32(out, byteSize);
  PutBE32(out, code);
  PutBE32(out, 1);
  PutBE32(out, plug->mUniqueID);
  PutBE32(out, DecimalVersion(plug->mVersion));
  PutBE32(out, plug->NParams());
  PutName(out, name);
}

void PutBankHeader(std::vector<unsigned char>* out, IPlugBase* plug, int32_t byteSize, int32_t code)
{
  PutBE32(out, kCcnK);
  PutBE32(out, byteSize);
  PutBE32(out, code);
  PutBE32(out, 2);
  PutBE32(out, plug->mUniqueID);
  PutBE32(out, DecimalVersion(plug->mVersion));
  // At 24 the slot count and at 28 the current slot take the place of the program header's
  // parameter count and name.
  PutBE32(out, plug->NPresets());
  PutBE32(out, plug->mCurrentPresetIdx);
  out->insert(out->end(), (size_t) (kBankHeaderSize - 32), 0);
}

void PutChunk(std::vector<unsigned char>* out, const StateChunk& chunk)
{
  // A 4-byte length comes before the bytes; an empty chunk writes only the length.
  PutBE32(out, chunk.Size());
  if (chunk.Size() > 0) out->insert(out->end(), chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
}

// Normalized parameter values of one program; false unless every one is
// finite and inside [0, 1].
bool ReadValues(const IPlugBase* plug, const unsigned char* p, std::vector<double>* values)
{
  // p must hold 4 bytes per parameter; callers check the file length first.
  values->resize((size_t) plug->NParams());
  for (int i = 0; i < plug->NParams(); ++i)
  {
    const double v = GetBEFloat(p + 4 * i);
    if (!(v >= 0.0 && v <= 1.0)) return false;  // NaN too
    (*values)[(size_t) i] = v;
  }
  return true;
}

// Sets the values and stores them in the current slot under name.
void ApplyValues(IPlugBase* plug, const std::vector<double>& values, const char* name)
{
  for (int i = 0; i < plug->NParams(); ++i) plug->GetParam(i)->SetNormalized(values[(size_t) i]);
  plug->ModifyCurrentPreset(name);
}

// Selects slot idx once loaded values are stored, so the plug-in, the editor
// and the parameters agree. RestorePreset tells the plug-in only of values it
// reads from an initialised slot; an empty slot, or none, keeps the live
// values, which the plug-in has not heard of yet.
void SelectLoaded(IPlugBase* plug, int idx)
{
  const PresetSlot* slot = plug->mPresets.Get(idx);
  const bool fromSlot = slot && slot->mInitialized;
  const bool restored = plug->RestorePreset(idx);
  if (fromSlot && restored) return;
  // When the values did not come back from an initialised slot, every parameter is announced
  // through OnParamChange; controls are refreshed here only when RestorePreset failed.
  for (int i = 0; i < plug->NParams(); ++i) plug->OnParamChange(i);
  if (!restored) plug->RefreshParamControls();
}

// The chunk of a chunk-form file at pos: its length field and bytes must lie
// inside the file. Positions past it are left to the caller.
bool CopyChunk(const unsigned char* data, int size, int pos, StateChunk* chunk)
{
  // Size 100 and pos 56 leave 44 bytes, 4 of them for the length, so len may be at most 40.
  if (size - pos < 4) return false;
  const int32_t len = GetBE32(data + pos);
  if (len < 0 || len > size - pos - 4) return false;
  chunk->Clear();
  if (len > 0) chunk->PutBytes(data + pos + 4, len);
  return true;
}
}  // namespace

int DecimalVersion(int version)
{
  const unsigned v = (unsigned) version;
  // 0x00010203 gives 1 * 10000 + 2 * 100 + 3 = 10203.
  return (int) (v >> 16) * 10000 + (int) ((v >> 8) & 0xff) * 100 + (int) (v & 0xff);
}

std::vector<unsigned char> MakeProgramFile(IPlugBase* plug)
{
  std::vector<unsigned char> out;
  const char* name = plug->GetPresetName(plug->mCurrentPresetIdx);
  if (plug->mHasStateChunks)
  {
    StateChunk chunk;
    IPlugBase::PutStateHeader(&chunk);
    plug->SerializeState(&chunk);
    // The size field equals the whole file: 56 header bytes, the 4-byte length and the chunk.
    PutProgramHeader(&out, plug, chunk.Size() + 60, kFPCh, name);
    PutChunk(&out, chunk);
  }
  else
  {
    PutProgramHeader(&out, plug, 0, kFxCk, name);
    // The value form reads the parameters under the plug-in's mutex, and its size field stays 0.
    WDL_MutexLock lock(plug->GetMutex());
    for (int i = 0; i < plug->NParams(); ++i) PutBEFloat(&out, (float) plug->GetParam(i)->GetNormalized());
  }
  return out;
}

std::vector<unsigned char> MakeBankFile(IPlugBase* plug)
{
  std::vector<unsigned char> out;
  if (plug->mHasStateChunks)
  {
    StateChunk chunk;
    IPlugBase::PutStateHeader(&chunk);
    plug->SerializePresets(&chunk);
    // 160 is the 156-byte bank header plus the 4-byte chunk length.
    PutBankHeader(&out, plug, chunk.Size() + 160, kFBCh);
    PutChunk(&out, chunk);
    return out;
  }
  PutBankHeader(&out, plug, 0, kFxBk);
  for (int s = 0; s < plug->NPresets(); ++s)
  {
    const PresetSlot* slot = plug->mPresets.Get(s);
    PutProgramHeader(&out, plug, 0, kFxCk, slot->mName);
    for (int k = 0; k < plug->NParams(); ++k)
    {
      // A value the slot does not hold counts as plain 0.
      double v = 0.0;
      // Each slot's chunk holds 8 bytes per parameter, in order, and each is converted to its
      // normalized value; NaN or infinite values and negative results are written as 0.
      if (slot->mChunk.Size() / 8 > k) v = GetLE64(slot->mChunk.GetBytes() + 8 * k);
      double n = std::isfinite(v) ? plug->GetParam(k)->GetNormalized(v) : 0.0;
      if (!(n >= 0.0)) n = 0.0;
      PutBEFloat(&out, (float) n);
    }
  }
  return out;
}

bool LoadProgramFile(IPlugBase* plug, const unsigned char* data, int size)
{
  if (!plug || !data || size < kProgramHeaderSize) return false;
  // Byte 12 must say program (1), byte 16 must match the plug-in's ID and byte 24 its parameter
  // count; the version at 20 is not checked.
  if (GetBE32(data) != kCcnK || GetBE32(data + 12) != 1 || GetBE32(data + 16) != plug->mUniqueID ||
      GetBE32(data + 24) != plug->NParams())
    return false;
  char name[kProgramNameSize + 1];
  GetName(data + 28, name);
  const int32_t code = GetBE32(data + 8);

  WDL_MutexLock lock(plug->GetMutex());
  // A chunk program is taken only when the plug-in uses chunks; any code other than a value
  // program is refused.
  if (code == kFPCh && plug->mHasStateChunks)
  {
    StateChunk chunk;
    if (!CopyChunk(data, size, kProgramHeaderSize, &chunk)) return false;
    int pos = 0;
    // The state header at the chunk's start is checked, and pos then points past it for
    // UnserializeState.
    if (IPlugBase::GetStateHeader(&chunk, &pos) < 0) return false;
    if (plug->UnserializeState(&chunk, pos) < 0) return false;
    plug->ModifyCurrentPreset(name);
  }
  else if (code == kFxCk)
  {
    std::vector<double> values;
    // Three parameters need at least 56 + 12 = 68 bytes.
    if ((size - kProgramHeaderSize) / 4 < plug->NParams() || !ReadValues(plug, data + kProgramHeaderSize, &values))
      return false;
    ApplyValues(plug, values, name);
  }
  else
    return false;

  SelectLoaded(plug, plug->mCurrentPresetIdx);
  plug->InformHostOfProgramChange();
  return true;
}

bool LoadBankFile(IPlugBase* plug, const unsigned char* data, int size)
{
  if (!plug || !data || size < kBankHeaderSize) return false;
  if (GetBE32(data) != kCcnK || GetBE32(data + 16) != plug->mUniqueID) return false;
  const int32_t code = GetBE32(data + 8);
  const int32_t nPrograms = GetBE32(data + 24);
  const int32_t current = GetBE32(data + 28);
  // Both counts must fit the plug-in's slots, so a plug-in with no presets refuses every bank.
  if (nPrograms < 0 || nPrograms > plug->NPresets() || current < 0 || current >= plug->NPresets()) return false;

  WDL_MutexLock lock(plug->GetMutex());
  if (code == kFBCh && plug->mHasStateChunks)
  {
    StateChunk chunk;
    if (!CopyChunk(data, size, kBankHeaderSize, &chunk)) return false;
    int pos = 0;
    if (IPlugBase::GetStateHeader(&chunk, &pos) < 0) return false;
    // The chunk form ends here, with no SelectLoaded; the current slot at byte 28 is only
    // range-checked.
    if (plug->UnserializePresets(&chunk, pos) < 0) return false;
    plug->InformHostOfProgramChange();
    return true;
  }
  if (code != kFxBk) return false;

  // Every program is checked before the first slot changes: a bad one
  // refuses the whole bank.
  struct Program
  {
    char mName[kProgramNameSize + 1];
    std::vector<double> mValues;
  };
  const int programSize = kProgramHeaderSize + 4 * plug->NParams();
  // With two parameters each program is 64 bytes, so 3 programs need a size of at least 156 + 192
  // = 348.
  if ((size - kBankHeaderSize) / programSize < nPrograms) return false;
  std::vector<Program> programs((size_t) nPrograms);
  for (int p = 0; p < nPrograms; ++p)
  {
    const unsigned char* prog = data + kBankHeaderSize + p * programSize;
    if (GetBE32(prog) != kCcnK || GetBE32(prog + 8) != kFxCk || GetBE32(prog + 12) != 1 ||
        GetBE32(prog + 16) != plug->mUniqueID || GetBE32(prog + 24) != plug->NParams())
      return false;
    if (!ReadValues(plug, prog + kProgramHeaderSize, &programs[(size_t) p].mValues)) return false;
    GetName(prog + 28, programs[(size_t) p].mName);
  }

  for (int p = 0; p < nPrograms; ++p)
  {
    // RestorePreset makes slot p current, so ApplyValues stores the program there.
    if (!plug->RestorePreset(p)) return false;
    ApplyValues(plug, programs[(size_t) p].mValues, programs[(size_t) p].mName);
  }
  SelectLoaded(plug, current);
  plug->InformHostOfProgramChange();
  return true;
}
