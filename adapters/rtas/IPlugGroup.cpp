/*
 * Describes the plug-in to the library. The constructor names the manufacturer and the product.
 * Initialize registers the editor's view class after the library's own setup. CreateEffectTypes
 * turns the effect's channel-I/O string into real-time effect types, which take their IDs from
 * kNativeTypeIDs in order and make processes through CreateRTASProcess.
 */
#include "adapters/rtas/IPlugGroup.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "adapters/common/EffectTypeIDs.h"
#include "adapters/rtas/IPlugDigiView.h"
#include "adapters/rtas/IPlugProcessRTAS.h"
#include "adapters/rtas/RTASEffectFactory.h"
#include "framework/ModuleHandle.h"
#include "platform/rtas/CEffectTypeRTAS.h"
#include "platform/rtas/PlugInLibrary.h"

namespace
{
constexpr const char* kCategoryName = "Dynamics";
}  // namespace

int RTASStemFormat(int channels)
{
  static const int kCodes[] = { 0, 1, 2, 3, 5, 6, 8, 12 };
  // Example: 3 channels give kCodes[2] = 2 and 5 channels give 5; 0 or 9 channels give -1.
  return (channels >= 1 && channels <= 8) ? kCodes[channels - 1] : -1;
}

int RTASEffectCategory(const char* name)
{
  static const struct
  {
    const char* mName;
    int mValue;
  } kCategories[] = { { "None", 0 },           { "EQ", 1 },          { "Dynamics", 2 },   { "PitchShift", 4 },
                      { "Reverb", 8 },         { "Delay", 16 },      { "Modulation", 32 }, { "Harmonic", 64 },
                      { "NoiseReduction", 128 }, { "Dither", 256 },  { "SoundField", 512 } };
  // A null name matches no entry and yields 8192. The shown category "Dynamics" yields 2.
  for (const auto& c : kCategories)
    if (name && std::strcmp(name, c.mName) == 0) return c.mValue;
  return 8192;
}

CProcess* CreateRTASProcess()
{
  try
  {
    // A failed allocation returns null through nothrow new, and an exception from the constructor
    // is caught here, so the library always gets either a process or null.
    return new (std::nothrow) IPlugProcessRTAS(GetRTASEffectDescription().mUniqueID);
  }
  catch (...)
  {
    return nullptr;
  }
}

IPlugGroup::IPlugGroup()
{
  SetPlugModuleHandle(PlugInLibrary::GetModule());
  const RTASEffectDescription& d = GetRTASEffectDescription();
  // Name lists: the forms of one name, longest first, each ending in a newline.
  const std::string mfr = std::string(d.mMfrName) + "\n" + d.mMfrName + "\n";
  const std::string product = std::string(d.mEffectName) + "\n";
  DefineManufacturerNamesAndID(mfr.c_str(), d.mMfrID);
  DefineProductNamesAndVersion(product.c_str(), 1);
  AddGestalt(14);
}

void IPlugGroup::Initialize()
{
  CEffectGroup::Initialize();
  RegisterViewClass("IPlugDigiView", IPlugDigiView::Create);
}

void IPlugGroup::CreateEffectTypes()
{
  const RTASEffectDescription& d = GetRTASEffectDescription();
  const std::string typeNames = std::string(d.mEffectName) + "\n";
  const int category = RTASEffectCategory(kCategoryName);
  int typeIdx = 0;
  // Example: "1-1 3-2" makes two types; "3-2" becomes 2 inputs and 2 outputs, so both stem formats
  // are RTASStemFormat(2) = 1.
  for (const char* token = d.mChannelIO; *token;)
  {
    int nIn = 0, nOut = 0;
    const bool pair = std::sscanf(token, "%d-%d", &nIn, &nOut) == 2;
    const char* space = std::strchr(token, ' ');
    // The token advances before any skip, so the loop always moves on and stops at the terminating
    // null; an empty string makes no types.
    token = space ? space + 1 : token + std::strlen(token);
    // A malformed token takes no type ID, so the next valid pair gets the ID that token would have
    // used; pairs after the sixth are ignored.
    if (!pair || typeIdx >= kNumEffectTypeIDs) continue;
    if (nIn > 1) --nIn;  // the last input is the side-chain
    auto* type = new CEffectTypeRTAS((OSType) kNativeTypeIDs[typeIdx++], d.mUniqueID, category);
    type->DefineTypeNames(typeNames.c_str());
    type->DefineSupportMask(6);
    type->DefineStemFormats(RTASStemFormat(nIn), RTASStemFormat(nOut), 0);
    type->AddGestalt(8);
    type->AddGestalt(48);
    type->AddGestalt(55);
    type->SetProcessCreator(CreateRTASProcess);
    type->AddGestalt(5);
    AddEffectType(type);
  }
}
