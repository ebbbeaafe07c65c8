/*
 * Each public entry point hands its arguments to the AVX2 form when the build defines ORV_DSP_AVX2
 * and the processor reports both AVX2 and FMA. Otherwise it uses a portable form built from the
 * shared loop templates. The AVX2 forms are only declared here. Run-time switches (external
 * sidechain, band, asymmetry, hiss) become template arguments through one branch per call, so each
 * combination gets its own loop with no per-frame test. The Portable functions can be called
 * directly, bypassing the processor check.
 */
#include "dsp/Kernels.h"

#include "dsp/DetectorLoops.h"
#include "dsp/GainLoop.h"
#include "dsp/SaturatorLoop.h"
#include "dsp/SanitiseLoop.h"

#if defined(ORV_DSP_AVX2)
// Avx2Kernels.cpp, built with -mavx2 -mfma.
void RmsDetectorAvx2(const double* sidechain, int nFrames, double* envelopes, double state[2],
                     const double coefficients[4]);
void OptoDetectorAvx2(const double* sidechain, int nFrames, double* drive, double state[2],
                      const double coefficients[4], double depth);
void SanitiseSamplesAvx2(double* samples, int count, double limit);
double FetLoopAvx2(double* frames, const double* sidechain, int nFrames, bool external, double state[2],
                   double attack, double release, double depth, double makeup, double floor);
void SaturateAvx2(double* frames, int nFrames, SaturatorPass& pass);
double VcaGainsAvx2(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                    double floor, double makeup);
double ExpanderGainsAvx2(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                         double inverseRatio, double floor);
double OptoGainsAvx2(double* frames, const double* drive, int nFrames, double floor, double makeup);
#endif

bool KernelsUseAvx2()
{
#if defined(ORV_DSP_AVX2)
  // A function-local static: the processor is queried once, on the first call, and every later
  // call returns the stored answer. Both features are required because the AVX2 forms use fused
  // multiply-add.
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return avx2;
#else
  return false;
#endif
}

void RmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                 const double coefficients[4])
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return RmsDetectorAvx2(sidechain, nFrames, envelopes, state, coefficients);
#endif
  RunRmsDetector<ScalarLane, Dsp::StereoVector, 2>(sidechain, nFrames, envelopes, state, coefficients);
}

void OptoDetector(const double* sidechain, int nFrames, double* drive, double state[2], const double coefficients[4],
                  double depth)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return OptoDetectorAvx2(sidechain, nFrames, drive, state, coefficients, depth);
#endif
  RunOptoDetector<ScalarLane>(sidechain, nFrames, drive, state, coefficients, depth);
}

void SanitiseSamples(double* samples, int count, double limit)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return SanitiseSamplesAvx2(samples, count, limit);
#endif
  // Without SSE2, i stays 0 and the scalar tail covers every sample. With SSE2, whole pairs go
  // through the vector loop and the tail starts where that loop stopped. With count 5, RunSanitise
  // handles samples 0 to 3 and returns 4, and SanitiseTail checks sample 4.
  int i = 0;
#if DSP_HAVE_SSE2
  i = RunSanitise<Dsp::StereoVector, 2>(samples, count, limit);
#endif
  SanitiseTail(samples, i, count, limit);
}

double FetLoopPortable(double* frames, const double* sidechain, int nFrames, bool external, double state[2],
                       double attack, double release, double depth, double makeup, double floor)
{
  // The external flag becomes a template argument here, once per block, so the sample loop carries
  // no test of it.
  return external
           ? RunFetLoop<ScalarLane, true>(frames, sidechain, nFrames, state, attack, release, depth, makeup, floor)
           : RunFetLoop<ScalarLane, false>(frames, sidechain, nFrames, state, attack, release, depth, makeup, floor);
}

double FetLoop(double* frames, const double* sidechain, int nFrames, bool external, double state[2], double attack,
               double release, double depth, double makeup, double floor)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return FetLoopAvx2(frames, sidechain, nFrames, external, state, attack, release, depth, makeup, floor);
#endif
  return FetLoopPortable(frames, sidechain, nFrames, external, state, attack, release, depth, makeup, floor);
}

namespace {

template <bool Band, bool Asymmetric>
void RunSaturatePortable(double* frames, int nFrames, SaturatorPass& pass, const SaturatorConstants& k)
{
  using Dsp::StereoVector;
  using Kernel = FirstOrderFilter::Kernel;
  // The filters and the hiss words are passed by reference, so the loop's final filter memory and
  // generator state land back in the pass for the next block.
  if (pass.hiss)
    RunSaturatorLoop<StereoVector, 2, StereoVector, Kernel, Band, Asymmetric, true>(
      frames, nFrames, k, pass.lowPass, pass.highPass, pass.dcBlocker, pass.hissA, pass.hissB);
  else
    RunSaturatorLoop<StereoVector, 2, StereoVector, Kernel, Band, Asymmetric, false>(
      frames, nFrames, k, pass.lowPass, pass.highPass, pass.dcBlocker, pass.hissA, pass.hissB);
}

} // namespace

void SaturatePortable(double* frames, int nFrames, SaturatorPass& pass)
{
  // The fields go in SaturatorConstants' order: drive, invDrive, asymmetry, then the hiss level
  // scaled by 1e-5, which multiplies each signed 32-bit hiss word in the loop.
  const SaturatorConstants k{pass.drive, pass.invDrive, pass.asymmetry, pass.hissLevel * 1e-5};
  // Only an asymmetry of exactly 0 picks the loops that skip the asymmetric multiply-add; any
  // other value, however small, runs it.
  const bool asymmetric = pass.asymmetry != 0.0;
  if (pass.band)
    asymmetric ? RunSaturatePortable<true, true>(frames, nFrames, pass, k)
               : RunSaturatePortable<true, false>(frames, nFrames, pass, k);
  else
    asymmetric ? RunSaturatePortable<false, true>(frames, nFrames, pass, k)
               : RunSaturatePortable<false, false>(frames, nFrames, pass, k);
}

void Saturate(double* frames, int nFrames, SaturatorPass& pass)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return SaturateAvx2(frames, nFrames, pass);
#endif
  SaturatePortable(frames, nFrames, pass);
}

double VcaGainsPortable(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                        double floor, double makeup)
{
  using Dsp::StereoVector;
  // With StereoVector and width 2, each vector holds the detector values of two consecutive
  // frames. SpreadGains applies the left lane to the first frame and the right lane to the second.
  const VcaGainLaw<StereoVector> law{StereoVector(threshold), StereoVector(inverseRatio), StereoVector(floor)};
  // The returned lowest gain is taken before make-up is applied. It is 1 when nFrames is 0, since
  // the minimum starts at 1. An odd nFrames leaves one frame for the padded tail.
  return RunGainLoop<StereoVector, 2>(frames, envelopes, nFrames, makeup, law);
}

double ExpanderGainsPortable(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                             double inverseRatio, double floor)
{
  using Dsp::StereoVector;
  const ExpanderGainLaw<StereoVector> law{StereoVector(threshold), StereoVector(ratio), StereoVector(inverseRatio),
                                          StereoVector(floor)};
  // The expander passes a make-up of 1, so each frame is scaled by the law's gain alone.
  return RunGainLoop<StereoVector, 2>(frames, envelopes, nFrames, 1.0, law);
}

double OptoGainsPortable(double* frames, const double* drive, int nFrames, double floor, double makeup)
{
  using Dsp::StereoVector;
  // With drive 0.25 and floor 0.1 the law gives 0.75, and the frame gets that times makeup; any
  // drive above 0.9 gives the floor instead.
  return RunGainLoop<StereoVector, 2>(frames, drive, nFrames, makeup, OptoGainLaw<StereoVector>{StereoVector(floor)});
}

double VcaGains(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                double floor, double makeup)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return VcaGainsAvx2(frames, envelopes, nFrames, threshold, inverseRatio, floor, makeup);
#endif
  return VcaGainsPortable(frames, envelopes, nFrames, threshold, inverseRatio, floor, makeup);
}

double ExpanderGains(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                     double inverseRatio, double floor)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return ExpanderGainsAvx2(frames, envelopes, nFrames, threshold, ratio, inverseRatio, floor);
#endif
  return ExpanderGainsPortable(frames, envelopes, nFrames, threshold, ratio, inverseRatio, floor);
}

double OptoGains(double* frames, const double* drive, int nFrames, double floor, double makeup)
{
#if defined(ORV_DSP_AVX2)
  if (KernelsUseAvx2())
    return OptoGainsAvx2(frames, drive, nFrames, floor, makeup);
#endif
  return OptoGainsPortable(frames, drive, nFrames, floor, makeup);
}
