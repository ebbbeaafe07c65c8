#pragma once
// The host's side of one effect instance: its rate, stems and latency.
#include "platform/aax/AAX.h"

class AAX_IController
{
public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(float* rate) const = 0;
  // Stem formats of the instance's component: channel count in the low 16 bits.
  virtual AAX_Result GetInputStemFormat(int32_t* format) const = 0;
  virtual AAX_Result GetOutputStemFormat(int32_t* format) const = 0;
  // The latency the instance now contributes, in samples.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
};
