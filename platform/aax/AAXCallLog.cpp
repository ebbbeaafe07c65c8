/*
 * Appends every call line to mCalls and answers it from the failure rules; CallsNamed filters the
 * log by a line's first word.
 */
#include "platform/aax/AAXCallLog.h"

AAX_Result AAXCallLog::Record(const std::string& line)
{
  mCalls.push_back(line);
  auto it = mFailures.find(line);
  // The whole-line rule wins; otherwise the first word is tried, so "AddProperty 56 0" matches a
  // rule for "AddProperty". A line with no space is tried whole again.
  if (it == mFailures.end()) it = mFailures.find(line.substr(0, line.find(' ')));
  return it == mFailures.end() ? AAX_SUCCESS : it->second;
}

std::vector<std::string> AAXCallLog::CallsNamed(const std::string& name) const
{
  std::vector<std::string> out;
  for (const std::string& line : mCalls)
    if (line.compare(0, line.find(' '), name) == 0) out.push_back(line);
  return out;
}
