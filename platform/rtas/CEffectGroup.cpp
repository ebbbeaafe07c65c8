/*
 * Stores the plug-in description the group's setters receive and owns the effect types, which
 * Initialize asks the subclass to add through CreateEffectTypes. Null name strings become empty
 * and null types are dropped. Lookups by index or type ID give null when nothing matches.
 */
#include "platform/rtas/CEffectGroup.h"

CEffectGroup::~CEffectGroup() = default;

void CEffectGroup::Initialize()
{
  CreateEffectTypes();
}

void CEffectGroup::DefineManufacturerNamesAndID(const char* names, OSType manufacturerID)
{
  mManufacturerNames = names ? names : "";
  mManufacturerID = manufacturerID;
}

void CEffectGroup::DefineProductNamesAndVersion(const char* names, int version)
{
  mProductNames = names ? names : "";
  mProductVersion = version;
}

void CEffectGroup::AddEffectType(CEffectType* type)
{
  if (type) mTypes.emplace_back(type);
}

bool CEffectGroup::RegisterViewClass(const char* name, CPlugInView::Creator creator)
{
  return CPlugInView::RegisterClass(name, creator);
}

CEffectType* CEffectGroup::GetEffectType(int i) const
{
  // Negative indices and indices at or past the count give null rather than touching the vector.
  return (i >= 0 && i < (int) mTypes.size()) ? mTypes[(size_t) i].get() : nullptr;
}

CEffectType* CEffectGroup::FindEffectType(OSType typeID) const
{
  // Scans in the order the types were added, so with duplicate type IDs the first one added is
  // found.
  for (const auto& t : mTypes)
    if (t->GetTypeID() == typeID) return t.get();
  return nullptr;
}
