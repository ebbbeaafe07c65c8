#pragma once
// A chain of up to MaxStages second-order sections run in direct form I on
// interleaved frames of Channels samples. Changing the coefficients keeps
// the state; reset() clears it.
#include "platform/dspfilters/BiquadCoefficients.h"
#include "platform/dspfilters/StereoCascadeKernel.h"

#include <cassert>
#include <cmath>
#include <complex>
#include <type_traits>

namespace Dsp {

template <int Channels>
struct SectionState
{
  double x1[Channels] = {};
  double x2[Channels] = {};
  double y1[Channels] = {};
  double y2[Channels] = {};
};

template <int MaxStages, int Channels>
class Cascade
{
public:
  static_assert(MaxStages >= 1 && Channels >= 1, "a cascade has stages and channels");

  // Clears the filter memory.
  void reset()
  {
    for (Memory& m : mState)
      m = Memory{};
  }

  // Filters nFrames interleaved frames in place.
  void process(int nFrames, double* frames)
  {
    if (nFrames <= 0)
      return;
    if constexpr (kStereoKernel)
      RunStereoCascade(mStages, mState, mNumStages, nFrames, frames);
    else
      ProcessGeneric(nFrames, frames);
    Sanitise();
  }

  int getNumStages() const { return mNumStages; }
  const BiquadCoefficients& getStage(int index) const { return mStages[index]; }

  // Complex response of the whole chain at a fraction of the sample rate.
  std::complex<double> response(double normalizedFrequency) const
  {
    std::complex<double> h = 1.0;
    for (int k = 0; k < mNumStages; ++k)
      h *= mStages[k].Response(normalizedFrequency);
    return h;
  }

  // Runs two cascades over their own frames; side by side when they have
  // the same sections (the anti-alias filters of a signal and its sidechain).
  friend void processPair(Cascade& a, double* framesA, Cascade& b, double* framesB, int nFrames)
  {
    if (nFrames <= 0)
      return;
    if constexpr (kStereoKernel) {
      if (a.SameSections(b)) {
        RunStereoCascadePair(a.mStages, a.mNumStages, nFrames, a.mState, framesA, b.mState, framesB);
        a.Sanitise();
        b.Sanitise();
        return;
      }
    }
    a.process(nFrames, framesA);
    b.process(nFrames, framesB);
  }

  // processPair on the zero-order hold of inA and inB: each of their nFrames
  // frames repeated factor (1, 2 or 4) times, factor x nFrames frames written
  // to outA and outB.
  friend void processPairHeld(Cascade& a, const double* inA, double* outA, Cascade& b, const double* inB,
                              double* outB, int nFrames, int factor)
  {
    if (nFrames <= 0)
      return;
    if constexpr (kStereoKernel) {
      if (a.SameSections(b)) {
        RunStereoCascadePairHeld(a.mStages, a.mNumStages, nFrames, factor, a.mState, inA, outA, b.mState, inB, outB);
        a.Sanitise();
        b.Sanitise();
        return;
      }
    }
    for (int i = 0; i < nFrames; ++i)
      for (int j = 0; j < factor; ++j)
        for (int c = 0; c < Channels; ++c) {
          outA[(i * factor + j) * Channels + c] = inA[i * Channels + c];
          outB[(i * factor + j) * Channels + c] = inB[i * Channels + c];
        }
    a.process(factor * nFrames, outA);
    b.process(factor * nFrames, outB);
  }

protected:
  void setStages(const BiquadCoefficients* stages, int count)
  {
    assert(count >= 1 && count <= MaxStages);
    for (int k = 0; k < count; ++k)
      mStages[k] = stages[k];
    mNumStages = count;
  }

private:
  static constexpr bool kStereoKernel = Channels == 2 && MaxStages <= 3;
  using Memory = std::conditional_t<kStereoKernel, StereoSectionState, SectionState<Channels>>;

  bool SameSections(const Cascade& other) const
  {
    if (mNumStages != other.mNumStages)
      return false;
    for (int k = 0; k < mNumStages; ++k) {
      const BiquadCoefficients &p = mStages[k], &q = other.mStages[k];
      if (p.b0 != q.b0 || p.b1 != q.b1 || p.b2 != q.b2 || p.a1 != q.a1 || p.a2 != q.a2)
        return false;
    }
    return true;
  }

  void ProcessGeneric(int nFrames, double* frames)
  {
    for (int i = 0; i < nFrames; ++i) {
      for (int c = 0; c < Channels; ++c) {
        double x = frames[i * Channels + c];
        for (int k = 0; k < mNumStages; ++k) {
          const BiquadCoefficients& q = mStages[k];
          Memory& s = mState[k];
          const double y = ((q.b0 * x + q.b1 * s.x1[c]) + (q.b2 * s.x2[c] - q.a2 * s.y2[c])) - q.a1 * s.y1[c];
          s.x2[c] = s.x1[c];
          s.x1[c] = x;
          s.y2[c] = s.y1[c];
          s.y1[c] = y;
          x = y;
        }
        frames[i * Channels + c] = x;
      }
    }
  }

  // Denormal-range memory becomes zero; memory that has gone non-finite
  // (non-finite input) is cleared so the filter recovers on the next block.
  void Sanitise()
  {
    bool finite = true;
    for (int k = 0; k < mNumStages; ++k) {
      Memory& s = mState[k];
      for (double* values : {s.x1, s.x2, s.y1, s.y2}) {
        for (int c = 0; c < Channels; ++c) {
          if (std::fabs(values[c]) < 1e-30)
            values[c] = 0.0;
          finite = finite && std::isfinite(values[c]);
        }
      }
    }
    if (!finite)
      reset();
  }

  BiquadCoefficients mStages[MaxStages]{};
  int mNumStages = 1;
  Memory mState[MaxStages]{};
};

} // namespace Dsp
