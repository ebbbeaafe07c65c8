#pragma once
// Loads an AAX module as a host does (dlopen on Linux, LoadLibrary on
// Windows) and looks up its entry points.
#include "platform/aax/ACFEntry.h"
#include "tests/common/SharedLibrary.h"

class AAXModule : public SharedLibrary
{
public:
  using SharedLibrary::SharedLibrary;

  // ACFRegisterPlugin with the host's collection.
  AAX_Result Register(AAX_ICollection* collection) const;
};
