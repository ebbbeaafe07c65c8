/*
 * Maps channel counts to stem formats and gives the component settings their defaults: no MIDI or
 * transport nodes, no meters or aux outputs, mono stems, bypass allowed and every ID set to kNone.
 */
#include "adapters/aax/AAXComponentSetup.h"

int32_t StemFormatForChannels(int channels)
{
  switch (channels)
  {
    case 1: return 0x00000001;
    case 2: return 0x00010002;
    case 3: return 0x00020003;
    case 4: return 0x00040004;
    case 5: return 0x00050005;
    case 6: return 0x00060006;
    case 7: return 0x00080007;
    case 8: return 0x000C0008;
    // Zero, negative counts and counts above 8 have no stem format.
    default: return AAX_eStemFormat_None;
  }
}

AAXComponentSetup::AAXComponentSetup()
  : mWantsGlobalMidi(false), mGlobalMidiNodeName("GlobalMIDI"), mGlobalMidiEventMask(0xffff),
    mWantsInputMidi(false), mInputMidiNodeName("InputMIDI"), mInputMidiChannelMask(0xffff),
    mWantsTransport(false), mTransportNodeName("Transport"), mMeterCount(0), mMeterIDs(nullptr),
    mAuxOutputCount(0), mAuxOutputNames(), mInputStemFormat(1), mOutputStemFormat(1), mHostDrawsGUI(false),
    mCanBypass(true), mManufacturerID(kNone), mProductID(kNone), mNativeTypeID(kNone), mAudioSuiteTypeID(kNone),
    mLatencySamples(0)
{
  // Each aux output starts mono, the same format the one-channel case returns.
  for (int32_t& f : mAuxOutputFormats) f = 1;
}
