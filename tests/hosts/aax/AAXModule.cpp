/*
 * Registers the module's plug-in with a host collection through its exported ACFRegisterPlugin
 * entry point.
 */
#include "tests/hosts/aax/AAXModule.h"

AAX_Result AAXModule::Register(AAX_ICollection* collection) const
{
  auto reg = (ACFRegisterPluginProc) Symbol("ACFRegisterPlugin");
  if (!reg) return AAX_ERROR_NULL_OBJECT;
  void* definition = nullptr;
  return reg(collection, &definition);
}
