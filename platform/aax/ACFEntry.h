#pragma once
// The module entry points of an AAX plug-in, as a host looks them up. In our
// stand-in the host's object given to ACFRegisterPlugin is its
// AAX_ICollection; the other entries only answer.
#include "platform/aax/AAX.h"

class AAX_ICollection;

#ifdef _WIN32
#define ACFAPI __stdcall
#define ACF_EXPORT  // the exports are listed in platform/aax/exports.def
#else
#define ACFAPI
#define ACF_EXPORT __attribute__((visibility("default")))
#endif

// Version word the stand-in reports.
constexpr uint64_t kAAX_SDKVersion = 0x0002000100000000ULL;

// What the plug-in supplies: it describes its effects into the collection.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

extern "C"
{
  typedef AAX_Result(ACFAPI* ACFRegisterPluginProc)(void* host, void** pluginDefinition);
  typedef AAX_Result(ACFAPI* ACFRegisterComponentProc)(void* host, uint32_t index, void** componentDefinition);
  typedef AAX_Result(ACFAPI* ACFGetClassFactoryProc)(void* host, const void* classID, const void* interfaceID,
                                                      void** factory);
  typedef AAX_Result(ACFAPI* ACFCanUnloadNowProc)(void* host);
  typedef AAX_Result(ACFAPI* ACFStartupProc)(void* host);
  typedef AAX_Result(ACFAPI* ACFShutdownProc)(void* host);
  typedef AAX_Result(ACFAPI* ACFGetSDKVersionProc)(uint64_t* version);
}
