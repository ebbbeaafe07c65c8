// The exported entry points of an AAX module: compiled into the module
// itself so the linker keeps them.
#include "platform/aax/ACFEntry.h"

extern "C"
{
  // Registration: the plug-in describes its effects into the host's collection.
  ACF_EXPORT AAX_Result ACFAPI ACFRegisterPlugin(void* host, void** pluginDefinition)
  {
    if (pluginDefinition) *pluginDefinition = nullptr;
    if (!host) return AAX_ERROR_NULL_OBJECT;
    try
    {
      return GetEffectDescriptions(static_cast<AAX_ICollection*>(host));
    }
    catch (...)
    {
      return AAX_ERROR_NULL_OBJECT;
    }
  }

  // The module has no further components and no class factories.
  ACF_EXPORT AAX_Result ACFAPI ACFRegisterComponent(void*, uint32_t, void** componentDefinition)
  {
    if (componentDefinition) *componentDefinition = nullptr;
    return AAX_SUCCESS;
  }

  ACF_EXPORT AAX_Result ACFAPI ACFGetClassFactory(void*, const void*, const void*, void** factory)
  {
    if (factory) *factory = nullptr;
    return AAX_ERROR_NULL_OBJECT;
  }

  // Instances and editors are the host's to release; the module may always go.
  ACF_EXPORT AAX_Result ACFAPI ACFCanUnloadNow(void*)
  {
    return AAX_SUCCESS;
  }

  ACF_EXPORT AAX_Result ACFAPI ACFStartup(void*)
  {
    return AAX_SUCCESS;
  }

  ACF_EXPORT AAX_Result ACFAPI ACFShutdown(void*)
  {
    return AAX_SUCCESS;
  }

  ACF_EXPORT AAX_Result ACFAPI ACFGetSDKVersion(uint64_t* version)
  {
    if (!version) return AAX_ERROR_NULL_OBJECT;
    *version = kAAX_SDKVersion;
    return AAX_SUCCESS;
  }
}
