#pragma once
// One effect type of the process group: what the host lists as an insert
// (type ID, product ID, category, names, stem formats, gestalts) and the
// function that creates a process for it.
#include <string>
#include <vector>

#include "platform/rtas/CProcess.h"
#include "platform/rtas/RTASTypes.h"

class CEffectType
{
public:
  typedef CProcess* (*ProcessCreator)();

  CEffectType(OSType typeID, OSType productID, int category);
  virtual ~CEffectType() = default;
  CEffectType(const CEffectType&) = delete;
  CEffectType& operator=(const CEffectType&) = delete;

  void DefineTypeNames(const char* names) { mTypeNames = names ? names : ""; }
  // A library bit mask, reported in the answer to the host's gestalt 32.
  void DefineSupportMask(int mask) { mSupportMask = mask; }
  void DefineStemFormats(int inputStem, int outputStem, int thirdStem);
  void AddGestalt(int gestalt) { mGestalts.push_back(gestalt); }
  void SetProcessCreator(ProcessCreator creator) { mCreator = creator; }

  OSType GetTypeID() const { return mTypeID; }
  OSType GetProductID() const { return mProductID; }
  int GetCategory() const { return mCategory; }
  const std::string& GetTypeNames() const { return mTypeNames; }
  int GetSupportMask() const { return mSupportMask; }
  int GetInputStem() const { return mInputStem; }
  int GetOutputStem() const { return mOutputStem; }
  int GetThirdStem() const { return mThirdStem; }
  const std::vector<int>& GetGestalts() const { return mGestalts; }
  ProcessCreator GetProcessCreator() const { return mCreator; }

  // Channels of a stem-format code; 0 for an unknown code.
  static int StemChannels(int stemFormat);

  // ---- Host side: a new process for an insert of this type at the given
  // rate, its controls created; null when the creator fails. The caller owns it.
  CProcess* HostCreateProcess(int sampleRate);

private:
  OSType mTypeID, mProductID;
  int mCategory;
  std::string mTypeNames;
  int mSupportMask = 0;
  int mInputStem = -1, mOutputStem = -1, mThirdStem = 0;
  std::vector<int> mGestalts;
  ProcessCreator mCreator = nullptr;
};
