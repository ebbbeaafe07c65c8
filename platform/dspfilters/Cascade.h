#pragma once
// A chain of up to MaxStages second-order sections run in direct form I on
// interleaved frames of Channels samples. Changing the coefficients keeps
// the state; reset() clears it.
#include "platform/dspfilters/BiquadCoefficients.h"
#include "platform/dspfilters/StereoVector.h"

#include <cassert>
#include <cmath>
#include <complex>

namespace Dsp {

template <int MaxStages, int Channels>
class Cascade
{
public:
  static_assert(MaxStages >= 1 && Channels >= 1, "a cascade has stages and channels");

  // Clears the filter memory.
  void reset()
  {
    for (auto& stage : mState)
      for (auto& s : stage)
        s = State{};
  }

  // Filters nFrames interleaved frames in place.
  void process(int nFrames, double* frames)
  {
    if (nFrames <= 0)
      return;
    if constexpr (Channels == 2) {
      switch (mNumStages) {
        case 1: ProcessStereo<1>(nFrames, frames); break;
        case 2: ProcessStereo<(MaxStages >= 2 ? 2 : 1)>(nFrames, frames); break;
        case 3: ProcessStereo<(MaxStages >= 3 ? 3 : 1)>(nFrames, frames); break;
        default: ProcessGeneric(nFrames, frames); break;
      }
    } else {
      ProcessGeneric(nFrames, frames);
    }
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

protected:
  void setStages(const BiquadCoefficients* stages, int count)
  {
    assert(count >= 1 && count <= MaxStages);
    for (int k = 0; k < count; ++k)
      mStages[k] = stages[k];
    mNumStages = count;
  }

private:
  struct State
  {
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  };

  // All sections of one frame in one pass: the sections' recursions overlap.
  template <int N>
  void ProcessStereo(int nFrames, double* frames)
  {
    StereoVector b0[N], b1[N], b2[N], a1[N], a2[N];
    StereoVector x1[N], x2[N], y1[N], y2[N];
    for (int k = 0; k < N; ++k) {
      b0[k] = StereoVector(mStages[k].b0);
      b1[k] = StereoVector(mStages[k].b1);
      b2[k] = StereoVector(mStages[k].b2);
      a1[k] = StereoVector(mStages[k].a1);
      a2[k] = StereoVector(mStages[k].a2);
      x1[k] = StereoVector(mState[k][0].x1, mState[k][1].x1);
      x2[k] = StereoVector(mState[k][0].x2, mState[k][1].x2);
      y1[k] = StereoVector(mState[k][0].y1, mState[k][1].y1);
      y2[k] = StereoVector(mState[k][0].y2, mState[k][1].y2);
    }
    for (int i = 0; i < nFrames; ++i) {
      StereoVector x = StereoVector::Load(frames + 2 * i);
      for (int k = 0; k < N; ++k) {
        const StereoVector y = ((b0[k] * x + b1[k] * x1[k]) + (b2[k] * x2[k] - a2[k] * y2[k])) - a1[k] * y1[k];
        x2[k] = x1[k];
        x1[k] = x;
        y2[k] = y1[k];
        y1[k] = y;
        x = y;
      }
      x.Store(frames + 2 * i);
    }
    for (int k = 0; k < N; ++k) {
      mState[k][0] = State{x1[k].Left(), x2[k].Left(), y1[k].Left(), y2[k].Left()};
      mState[k][1] = State{x1[k].Right(), x2[k].Right(), y1[k].Right(), y2[k].Right()};
    }
  }

  void ProcessGeneric(int nFrames, double* frames)
  {
    for (int i = 0; i < nFrames; ++i) {
      for (int c = 0; c < Channels; ++c) {
        double x = frames[i * Channels + c];
        for (int k = 0; k < mNumStages; ++k) {
          const BiquadCoefficients& q = mStages[k];
          State& s = mState[k][c];
          const double y = ((q.b0 * x + q.b1 * s.x1) + (q.b2 * s.x2 - q.a2 * s.y2)) - q.a1 * s.y1;
          s.x2 = s.x1;
          s.x1 = x;
          s.y2 = s.y1;
          s.y1 = y;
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
      for (auto& s : mState[k]) {
        for (double* v : {&s.x1, &s.x2, &s.y1, &s.y2}) {
          if (std::fabs(*v) < 1e-30)
            *v = 0.0;
          finite = finite && std::isfinite(*v);
        }
      }
    }
    if (!finite)
      reset();
  }

  BiquadCoefficients mStages[MaxStages]{};
  int mNumStages = 1;
  State mState[MaxStages][Channels]{};
};

} // namespace Dsp
