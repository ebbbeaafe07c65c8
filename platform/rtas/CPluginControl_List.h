#pragma once
// A discrete control whose k-th entry (from 0) has a text of its own.
#include <string>
#include <vector>

#include "platform/rtas/CPluginControl_Discrete.h"

class CPluginControl_List : public CPluginControl_Discrete
{
public:
  CPluginControl_List(OSType id, const char* name, const std::vector<std::string>& texts, int defaultVal,
                      bool automatable);

  int GetNumEntries() const { return (int) mTexts.size(); }
  // Null outside 0..entries-1.
  const char* GetText(int entry) const;
  void GetValueString(int32_t value, char* out, int outSize) const override;

private:
  std::vector<std::string> mTexts;
};
