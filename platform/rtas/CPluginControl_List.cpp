/*
 * A discrete control over the indices of its texts, showing the text of the entry a 32-bit value
 * rounds to. An empty text list gives the range 0..0 with no text to show.
 */
#include "platform/rtas/CPluginControl_List.h"

#include <cstdio>

CPluginControl_List::CPluginControl_List(OSType id, const char* name, const std::vector<std::string>& texts,
                                         int defaultVal, bool automatable)
  : CPluginControl_Discrete(id, name, 0, texts.empty() ? 0 : (int) texts.size() - 1, defaultVal, automatable),
    mTexts(texts)
{
}

const char* CPluginControl_List::GetText(int entry) const
{
  return (entry >= 0 && entry < (int) mTexts.size()) ? mTexts[(size_t) entry].c_str() : nullptr;
}

void CPluginControl_List::GetValueString(int32_t value, char* out, int outSize) const
{
  if (!out || outSize <= 0) return;
  const char* text = GetText(ConvertControlToDiscrete(value));
  // An index with no text, which only an empty list produces, prints an empty string.
  std::snprintf(out, (size_t) outSize, "%s", text ? text : "");
}
