#pragma once
// Entry points of the hot loops that have a fused multiply-add form for
// x86-64 processors with AVX2 and FMA, chosen at run time; the portable form
// runs elsewhere. See DetectorLoops.h and TanhBlock.h.

// True when the AVX2 forms run on this processor.
bool KernelsUseAvx2();

void RmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                 const double coefficients[4]);
void OptoDetector(const double* sidechain, int nFrames, double* drive, double state[2], const double coefficients[4],
                  double depth);
// The FET gain loop (DetectorLoops.h); returns the lowest gain.
double FetLoop(double* frames, const double* sidechain, int nFrames, bool external, double state[2], double attack,
               double release, double depth, double makeup, double floor);

// Replaces non-finite samples by 0 and limits the rest to +-limit.
void SanitiseSamples(double* samples, int count, double limit);
