#pragma once
// The settings from which one AAX processing component is described.
#include "platform/aax/AAX.h"

// Stem format of a channel count: count in the low 16 bits, layout index in
// the high 16; counts without a layout give AAX_eStemFormat_None.
int32_t StemFormatForChannels(int channels);

struct AAXComponentSetup
{
  static constexpr int kMaxAuxOutputs = 16;
  static constexpr AAX_CTypeID kNone = 0x6E6F6E65;  // 'none'

  AAXComponentSetup();

  bool mWantsGlobalMidi;
  const char* mGlobalMidiNodeName;
  uint32_t mGlobalMidiEventMask;
  bool mWantsInputMidi;
  const char* mInputMidiNodeName;
  uint32_t mInputMidiChannelMask;
  bool mWantsTransport;
  const char* mTransportNodeName;  // not read: the node is always named "Transport"
  int32_t mMeterCount;
  const AAX_CTypeID* mMeterIDs;
  int32_t mAuxOutputCount;  // at most kMaxAuxOutputs
  const char* mAuxOutputNames[kMaxAuxOutputs];
  int32_t mAuxOutputFormats[kMaxAuxOutputs];
  int32_t mInputStemFormat;
  int32_t mOutputStemFormat;
  bool mHostDrawsGUI;
  bool mCanBypass;
  AAX_CTypeID mManufacturerID;
  AAX_CTypeID mProductID;
  AAX_CTypeID mNativeTypeID;
  AAX_CTypeID mAudioSuiteTypeID;  // kNone: no AudioSuite ID
  int32_t mLatencySamples;
};
