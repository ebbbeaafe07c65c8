/*
 * Runs FastTanh in place over a block, through the four-lane AVX2 kernel when it is built and the
 * processor supports it, else two lanes at a time.
 */
#include "dsp/TanhBlock.h"

#include "dsp/FastTanh.h"
#include "dsp/Kernels.h"

#if defined(ORV_DSP_AVX2)
void TanhBlockAvx2(double* x, int count); // Avx2Kernels.cpp, built with -mavx2 -mfma
#endif

void TanhBlockPortable(double* x, int count)
{
  int i = 0;
  for (; i + 2 <= count; i += 2)
    FastTanh(Dsp::StereoVector::Load(x + i)).Store(x + i);
  // An odd count leaves one value, e.g. count 5 does 0..3 in pairs and 4 through the scalar call.
  if (i < count)
    x[i] = FastTanh(x[i]);
}

bool TanhBlockUsesAvx2()
{
  return KernelsUseAvx2();
}

void TanhBlock(double* x, int count)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2()) {
    TanhBlockAvx2(x, count);
    return;
  }
#endif
  TanhBlockPortable(x, count);
}
