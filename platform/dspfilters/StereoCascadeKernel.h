#pragma once
// The inner loops of two-channel cascades: second-order sections in direct
// form I on interleaved frames, all sections of a frame in one pass. Uses
// AVX2 and fused multiply-add, or AVX-512, where the processor has them
// (results then differ from the portable form in the last bits).
#include "platform/dspfilters/BiquadCoefficients.h"

namespace Dsp {

// Memory of one section for both channels (index 0 left, 1 right).
struct StereoSectionState
{
  double x1[2] = {0.0, 0.0};
  double x2[2] = {0.0, 0.0};
  double y1[2] = {0.0, 0.0};
  double y2[2] = {0.0, 0.0};
};

// The instruction sets the kernels have a form for. The AVX2 and AVX-512
// forms give the same samples; they differ from the portable form in the
// last bits (fused multiply-adds).
enum class CascadeIsa
{
  Portable,
  Avx2,
  Avx512
};

// The widest form built in that this processor and system support: what
// the kernels below run.
CascadeIsa StereoCascadeIsa();

// Runs numStages (1 to 3) sections in place over nFrames frames.
void RunStereoCascade(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                      double* frames);

// Two cascades with the same sections, each with its own memory and frames,
// run side by side.
void RunStereoCascadePair(const BiquadCoefficients* stages, int numStages, int nFrames, StereoSectionState* stateA,
                          double* framesA, StereoSectionState* stateB, double* framesB);

// RunStereoCascadePair on the zero-order hold of two streams: each of the
// nFrames frames of inA and inB is repeated factor (1, 2 or 4) times, and the
// factor x nFrames filtered frames are written to outA and outB.
void RunStereoCascadePairHeld(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                              StereoSectionState* stateA, const double* inA, double* outA,
                              StereoSectionState* stateB, const double* inB, double* outB);

// The portable form alone.
void RunStereoCascadePortable(const BiquadCoefficients* stages, StereoSectionState* state, int numStages,
                              int nFrames, double* frames);

// RunStereoCascade and RunStereoCascadePairHeld in a given form, for
// comparing the forms; one that StereoCascadeIsa() does not reach runs as
// the widest form below it that it does.
void RunStereoCascadeIn(CascadeIsa isa, const BiquadCoefficients* stages, StereoSectionState* state, int numStages,
                        int nFrames, double* frames);
void RunStereoCascadePairHeldIn(CascadeIsa isa, const BiquadCoefficients* stages, int numStages, int nFrames,
                                int factor, StereoSectionState* stateA, const double* inA, double* outA,
                                StereoSectionState* stateB, const double* inB, double* outB);

// True when the kernels run a fused multiply-add form (AVX2 or AVX-512).
bool StereoCascadeUsesAvx2();

} // namespace Dsp
