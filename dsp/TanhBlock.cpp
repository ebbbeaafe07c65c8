#include "dsp/TanhBlock.h"

#include "dsp/FastTanh.h"

#if defined(ORV_TANH_AVX2)
void TanhBlockAvx2(double* x, int count); // TanhBlockAvx2.cpp, built with -mavx2 -mfma
#endif

void TanhBlockPortable(double* x, int count)
{
  int i = 0;
  for (; i + 2 <= count; i += 2)
    FastTanh(Dsp::StereoVector::Load(x + i)).Store(x + i);
  if (i < count)
    x[i] = FastTanh(x[i]);
}

bool TanhBlockUsesAvx2()
{
#if defined(ORV_TANH_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return avx2;
#else
  return false;
#endif
}

void TanhBlock(double* x, int count)
{
#if defined(ORV_TANH_AVX2)
  if (TanhBlockUsesAvx2()) {
    TanhBlockAvx2(x, count);
    return;
  }
#endif
  TanhBlockPortable(x, count);
}
