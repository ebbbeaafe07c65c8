#pragma once
// Entry points of the hot loops that have a fused multiply-add form for
// x86-64 processors with AVX2 and FMA, chosen at run time; the portable form
// runs elsewhere. See DetectorLoops.h and TanhBlock.h.
#include "dsp/FirstOrderFilter.h"

#include <cstdint>

// True when the AVX2 forms run on this processor.
bool KernelsUseAvx2();

void RmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                 const double coefficients[4]);
void OptoDetector(const double* sidechain, int nFrames, double* drive, double state[2], const double coefficients[4],
                  double depth);
// The FET gain loop (DetectorLoops.h); returns the lowest gain. Its feedback
// amplifies rounding differences, so the AVX2 form's samples drift apart from
// the portable form's on some signals; each form is reproducible on its own.
double FetLoop(double* frames, const double* sidechain, int nFrames, bool external, double state[2], double attack,
               double release, double depth, double makeup, double floor);
// The portable form alone.
double FetLoopPortable(double* frames, const double* sidechain, int nFrames, bool external, double state[2],
                       double attack, double release, double depth, double makeup, double floor);

// Replaces non-finite samples by 0 and limits the rest to +-limit.
void SanitiseSamples(double* samples, int count, double limit);

// The saturation stage in one pass over the frames: the mid-band emphasis
// (when band is set), x := tanh((x x drive asymmetry + x) drive) / drive,
// the hiss (when hiss is set) and the DC blocker. The filters and the hiss
// words are read from and written back to the pass.
struct SaturatorPass
{
  double drive = 1.0;
  double invDrive = 1.0;
  double asymmetry = 0.0;
  bool band = false;
  bool hiss = false;
  std::uint32_t hissA = 0;
  std::uint32_t hissB = 0;
  double hissLevel = 0.0;
  FirstOrderFilter::Kernel lowPass, highPass, dcBlocker;
};
void Saturate(double* frames, int nFrames, SaturatorPass& pass);

// The portable form alone, as run on processors without AVX2.
void SaturatePortable(double* frames, int nFrames, SaturatorPass& pass);

// The feed-forward models' gain pass (GainLoop.h): each frame times its
// gain (from the detector value of that frame) times makeup; returns the
// lowest gain, 1 for no frames.
double VcaGains(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                double floor, double makeup);
double ExpanderGains(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                     double inverseRatio, double floor);
double OptoGains(double* frames, const double* drive, int nFrames, double floor, double makeup);

// The portable forms alone.
double VcaGainsPortable(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                        double floor, double makeup);
double ExpanderGainsPortable(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                             double inverseRatio, double floor);
double OptoGainsPortable(double* frames, const double* drive, int nFrames, double floor, double makeup);
