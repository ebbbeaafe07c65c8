/*
 * Holds one effect type's identity and stem formats and turns its creator into a ready process:
 * HostCreateProcess calls the creator, then initialises the process with channel counts looked up
 * from the input and output stems. Any exception along the way yields null.
 */
#include "platform/rtas/CEffectType.h"

CEffectType::CEffectType(OSType typeID, OSType productID, int category)
  : mTypeID(typeID), mProductID(productID), mCategory(category)
{
}

void CEffectType::DefineStemFormats(int inputStem, int outputStem, int thirdStem)
{
  mInputStem = inputStem;
  mOutputStem = outputStem;
  mThirdStem = thirdStem;
}

int CEffectType::StemChannels(int stemFormat)
{
  // Negative codes, codes past the table and the zero entries give 0 channels; the default stems
  // of -1 therefore give 0.
  static const int kChannels[] = { 1, 2, 3, 4, 0, 5, 6, 0, 7, 0, 0, 0, 8 };
  return (stemFormat >= 0 && stemFormat < (int) (sizeof(kChannels) / sizeof(kChannels[0]))) ? kChannels[stemFormat]
                                                                                            : 0;
}

CProcess* CEffectType::HostCreateProcess(int sampleRate)
{
  // Without a creator no process can be made.
  if (!mCreator) return nullptr;
  CProcess* process = nullptr;
  try
  {
    process = mCreator();
    // A null creator result is returned as is, without initialisation.
    if (process) process->HostInitialize(StemChannels(mInputStem), StemChannels(mOutputStem), sampleRate);
    return process;
  }
  catch (...)
  {
    // The library reports a failed insert to the host; nothing escapes.
    delete process;
    // Reached whether the creator or HostInitialize threw; when the creator threw, process is
    // still null and the delete above does nothing.
    return nullptr;
  }
}
