#pragma once
// The record of a host stand-in: every call as one line ("AddName Foo",
// "AddProperty 56 0"), and the calls it is told to fail.
#include <map>
#include <string>
#include <vector>
#include "platform/aax/AAX.h"

class AAXCallLog
{
public:
  // Calls whose whole line, or whose first word, is given answer code
  // (AAX_SUCCESS removes the rule). For the New... calls any code makes
  // them return null.
  void Fail(const std::string& lineOrName, AAX_Result code) { mFailures[lineOrName] = code; }
  // Records the line and returns its answer.
  AAX_Result Record(const std::string& line);
  // The lines whose first word is name, in order.
  std::vector<std::string> CallsNamed(const std::string& name) const;

  std::vector<std::string> mCalls;

private:
  std::map<std::string, AAX_Result> mFailures;
};
