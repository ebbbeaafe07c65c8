/*
 * Describes the plug-in to the host and provides its creation procedures. Describe names the
 * effect, derives one component per "in-out" token of the effect's channel-I/O text, and gives
 * each component its own native and AudioSuite type IDs. It then registers the two creation
 * procedures and adds the effect only when every call succeeded. The exported entry and
 * DescribeAAXEffect catch exceptions and turn them into error codes.
 */
#include "adapters/aax/DescribeAAXEffect.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "adapters/aax/AAX_CEffectGUI_IPLUG.h"
#include "adapters/aax/IPlugAAX.h"
#include "adapters/common/EffectTypeIDs.h"
#include "effect/CreateEffect.h"
#include "effect/DravoltOrvandel.h"
#include "framework/ModuleHandle.h"
#include "framework/Trace.h"
#include "platform/aax/ACFEntry.h"
#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IEffectDescriptor.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{
// Calls take(line) for each "\n"-terminated line of lines, up to the first
// empty one.
template <class F>
void ForEachLine(const char* lines, F take)
{
  // A last line without "\n" is dropped; for example, "A\nB" yields only "A".
  for (const char* p = lines; p && *p;)
  {
    const char* end = std::strchr(p, '\n');
    if (!end || end == p) break;
    take(std::string(p, (size_t) (end - p)).c_str());
    p = end + 1;
  }
}

AAX_Result Describe(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* desc = collection->NewDescriptor();
  if (!desc) return AAX_ERROR_NULL_OBJECT;

  AAX_Result r = AAX_SUCCESS;
  // Each line is both an effect name and a package name.
  ForEachLine(kAAXProductNameLines, [&](const char* line) {
    r |= desc->AddName(line);
    collection->AddPackageName(line);
  });
  r |= desc->AddCategory(AAX_ePlugInCategory_Dynamics);

  // One component per "%d-%d" token of the channel-I/O text; other tokens
  // take no type ID.
  const std::string io = DravoltOrvandel::kChannelIO;
  int k = 0;
  // Tokens are split at single spaces, and pos may equal the size so the last token is read. k
  // grows only for parsed tokens, so the k-th configuration gets the k-th pair of type IDs.
  // Configurations beyond kNumEffectTypeIDs are not described.
  for (size_t pos = 0; pos <= io.size() && k < kNumEffectTypeIDs;)
  {
    size_t end = io.find(' ', pos);
    if (end == std::string::npos) end = io.size();
    const std::string token = io.substr(pos, end - pos);
    pos = end + 1;
    int nIn = 0, nOut = 0;
    if (std::sscanf(token.c_str(), "%d-%d", &nIn, &nOut) != 2) continue;
    // More than one input means one fewer main input: "3-2" gives main input 2 and output 2, while
    // "1-1" and "2-2" both give main input 1.
    const int mainInputs = nIn > 1 ? nIn - 1 : 1;
    DBGMSG("***** inputs %d *****\n", mainInputs);
    AAXComponentSetup setup;
    setup.mInputStemFormat = StemFormatForChannels(mainInputs);
    setup.mOutputStemFormat = StemFormatForChannels(nOut);
    setup.mNativeTypeID = (AAX_CTypeID) kNativeTypeIDs[k];
    setup.mAudioSuiteTypeID = (AAX_CTypeID) kAudioSuiteTypeIDs[k];
    setup.mManufacturerID = (AAX_CTypeID) DravoltOrvandel::kMfrID;
    setup.mProductID = (AAX_CTypeID) DravoltOrvandel::kUniqueID;
    setup.mCanBypass = true;
    setup.mWantsInputMidi = false;
    setup.mInputMidiNodeName = "DravoltOrvandel Midi";
    setup.mInputMidiChannelMask = 1;
    // Field 7 becomes the transport MIDI node that RenderBlock reads.
    setup.mWantsTransport = true;
    setup.mLatencySamples = 0;
    r |= AAX_CIPlugParameters::DescribeComponent(desc, setup);
    ++k;
  }

  r |= desc->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&CreateAAXEffect), kAAX_ProcPtrID_Create_EffectParameters);
  r |= desc->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&CreateAAXEditor), kAAX_ProcPtrID_Create_EffectGUI);
  // Any earlier failure leaves the effect unadded, yet maker names and version below are still
  // set.
  if (r == AAX_SUCCESS) r = collection->AddEffect(kAAXEffectID, desc);

  // Called once per line, so the last line is set last.
  ForEachLine(kAAXMakerNameLines, [&](const char* line) { collection->SetManufacturerName(line); });
  collection->SetPackageVersion(kAAXPackageVersion);
  return r;
}
}  // namespace

AAX_Result DescribeAAXEffect(AAX_ICollection* collection)
{
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  try
  {
    return Describe(collection);
  }
  catch (...)
  {
    // Any exception during description is reported as a null object.
    return AAX_ERROR_NULL_OBJECT;
  }
}

AAX_IEffectParameters* CreateAAXEffect()
{
  try
  {
    DravoltOrvandel* effect = CreateEffect(IPlugInstanceInfo());
    // Handed out through its AAX_CIPlugParameters base; null stays null.
    return effect ? static_cast<AAX_CIPlugParameters*>(effect) : nullptr;
  }
  catch (...)
  {
    return nullptr;
  }
}

AAX_IEffectGUI* CreateAAXEditor()
{
  // An allocation failure gives null instead of throwing.
  return new (std::nothrow) AAX_CEffectGUI_IPLUG();
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  // The exported entry the host calls; it gives the same result as DescribeAAXEffect.
  return DescribeAAXEffect(collection);
}

#ifdef _WIN32
// Keeps the module handle for the editor window's class and image resources.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID)
{
  // Runs for every DllMain reason, so the handle is stored on each call.
  SetPlugModuleHandle((void*) instance);
  return TRUE;
}
#endif
