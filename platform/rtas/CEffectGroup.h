#pragma once
// The library's process group: the one object that describes the plug-in to
// the host (manufacturer, product, gestalts) and holds its effect types.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtas/CEffectType.h"
#include "platform/rtas/CPlugInView.h"

class CEffectGroup
{
public:
  CEffectGroup() = default;
  virtual ~CEffectGroup();
  CEffectGroup(const CEffectGroup&) = delete;
  CEffectGroup& operator=(const CEffectGroup&) = delete;

  // The library's group initialisation: asks for the effect types.
  virtual void Initialize();
  // The effect-type hook; the plug-in's group adds its types here.
  virtual void CreateEffectTypes() {}

  void DefineManufacturerNamesAndID(const char* names, OSType manufacturerID);
  void DefineProductNamesAndVersion(const char* names, int version);
  void AddGestalt(int gestalt) { mGestalts.push_back(gestalt); }
  // Takes ownership.
  void AddEffectType(CEffectType* type);
  // Registers a view class that view descriptions may name.
  bool RegisterViewClass(const char* name, CPlugInView::Creator creator);

  const std::string& GetManufacturerNames() const { return mManufacturerNames; }
  OSType GetManufacturerID() const { return mManufacturerID; }
  const std::string& GetProductNames() const { return mProductNames; }
  int GetProductVersion() const { return mProductVersion; }
  const std::vector<int>& GetGestalts() const { return mGestalts; }
  int NumEffectTypes() const { return (int) mTypes.size(); }
  CEffectType* GetEffectType(int i) const;
  CEffectType* FindEffectType(OSType typeID) const;

private:
  std::string mManufacturerNames, mProductNames;
  OSType mManufacturerID = 0;
  int mProductVersion = 0;
  std::vector<int> mGestalts;
  std::vector<std::unique_ptr<CEffectType>> mTypes;
};
