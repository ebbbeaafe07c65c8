#include "adapters/rtas/IPlugGroup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "adapters/common/EffectTypeIDs.h"
#include "adapters/rtas/IPlugDigiView.h"
#include "adapters/rtas/IPlugProcessRTAS.h"
#include "framework/ModuleHandle.h"
#include "platform/rtas/CEffectTypeRTAS.h"
#include "platform/rtas/PlugInLibrary.h"

namespace
{
constexpr const char* kChannelIO = "1-1 2-1 3-1 2-2 3-2 4-2";
constexpr OSType kPlugID = ('D' << 24) | ('v' << 16) | ('O' << 8) | 'r';
constexpr OSType kMfrID = ('D' << 24) | ('v' << 16) | ('L' << 8) | 't';
constexpr const char* kCategoryName = "Dynamics";
}  // namespace

int RTASStemFormat(int channels)
{
  static const int kCodes[] = { 0, 1, 2, 3, 5, 6, 8, 12 };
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
  for (const auto& c : kCategories)
    if (name && std::strcmp(name, c.mName) == 0) return c.mValue;
  return 8192;
}

CProcess* CreateRTASProcess()
{
  try
  {
    return new (std::nothrow) IPlugProcessRTAS(kPlugID);
  }
  catch (...)
  {
    return nullptr;
  }
}

IPlugGroup::IPlugGroup()
{
  SetPlugModuleHandle(PlugInLibrary::GetModule());
  DefineManufacturerNamesAndID("Dravolt\nDravolt\n", kMfrID);
  DefineProductNamesAndVersion("DravoltOrvandel\n", 1);
  AddGestalt(14);
}

void IPlugGroup::Initialize()
{
  CEffectGroup::Initialize();
  RegisterViewClass("IPlugDigiView", IPlugDigiView::Create);
}

void IPlugGroup::CreateEffectTypes()
{
  const int category = RTASEffectCategory(kCategoryName);
  int typeIdx = 0;
  for (const char* token = kChannelIO; *token;)
  {
    int nIn = 0, nOut = 0;
    const bool pair = std::sscanf(token, "%d-%d", &nIn, &nOut) == 2;
    const char* space = std::strchr(token, ' ');
    token = space ? space + 1 : token + std::strlen(token);
    if (!pair || typeIdx >= kNumEffectTypeIDs) continue;
    if (nIn > 1) --nIn;  // the last input is the side-chain
    auto* type = new CEffectTypeRTAS((OSType) kNativeTypeIDs[typeIdx++], kPlugID, category);
    type->DefineTypeNames("DravoltOrvandel\n");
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
