#pragma once
// The saturation stage's loop, written once for a wide lane type (the
// saturation curve, Width samples at a time) and a stereo type with its
// first-order filter step (the recursions, one frame at a time).
//
// The frames go through in chunks of kSaturatorChunk frames, stage by stage:
// the band filters, the hiss words, the curve, the DC blocker. Within a
// chunk the curve's long but independent arithmetic and the filters'
// short recursions are far enough apart in the instruction stream that the
// processor overlaps them, and the chunk stays in registers and L1.
//
// Wide: Load, Store, +, *, ScaledInt32 (Width signed 32-bit words as
// doubles, times a factor) and the operations of FastTanhLanes.
// Stereo: Load, Store, +, *. Filter: Step(Stereo) -> Stereo.
#include "dsp/FastTanh.h"

#include <cstdint>

constexpr int kSaturatorChunk = 16;

namespace Dsp {

inline StereoVector ScaledInt32(const std::int32_t* p, StereoVector scale)
{
#if DSP_HAVE_SSE2
  return scale * StereoVector(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
#else
  return scale * StereoVector(static_cast<double>(p[0]), static_cast<double>(p[1]));
#endif
}

} // namespace Dsp

struct SaturatorConstants
{
  double drive, invDrive, asymmetry, hissScale;
};

template <class Wide, int Width, class Stereo, class Filter, bool Band, bool Asymmetric, bool Hiss>
void RunSaturatorLoop(double* frames, int nFrames, const SaturatorConstants& k, Filter& lp, Filter& hp, Filter& dc,
                      std::uint32_t& hissA, std::uint32_t& hissB)
{
  alignas(32) double chunk[2 * kSaturatorChunk];
  alignas(32) std::int32_t hiss[2 * kSaturatorChunk];
  const Wide drive(k.drive), invDrive(k.invDrive), asymmetry(k.asymmetry), hissScale(k.hissScale);
  const Stereo half(0.5);
  std::uint32_t a = hissA, b = hissB;
  for (int first = 0; first < nFrames; first += kSaturatorChunk) {
    const int m = nFrames - first < kSaturatorChunk ? nFrames - first : kSaturatorChunk;
    double* f = frames + 2 * first;
    // The curve runs on whole wide vectors: the samples past the chunk's end
    // are zero. It reads the frames themselves unless they need filtering
    // or padding first.
    const int samples = (2 * m + Width - 1) / Width * Width;
    const bool copy = Band || samples != 2 * m;
    for (int i = 2 * m; i < samples; ++i) {
      chunk[i] = 0.0;
      hiss[i] = 0;
    }
    if (copy) {
      for (int i = 0; i < m; ++i) {
        Stereo x = Stereo::Load(f + 2 * i);
        if (Band)
          x = x + hp.Step(lp.Step(x)) * half;
        x.Store(chunk + 2 * i);
      }
    }
    if (Hiss) {
      // One generator step per sample, in buffer order (a frame per turn).
      for (int i = 0; i < 2 * m; i += 2) {
        hiss[i] = static_cast<std::int32_t>(b);
        a ^= b;
        b += a;
        hiss[i + 1] = static_cast<std::int32_t>(b);
        a ^= b;
        b += a;
      }
    }
    const double* in = copy ? chunk : f;
    for (int i = 0; i < samples; i += Width) {
      // (x x drive asymmetry + x) drive as xd xd asymmetry + xd, xd = x drive.
      Wide xd = Wide::Load(in + i) * drive;
      if (Asymmetric)
        xd = MulAdd(xd * asymmetry, xd, xd);
      const Wide y = FastTanhLanes(xd);
      (Hiss ? MulAdd(y, invDrive, ScaledInt32(hiss + i, hissScale)) : y * invDrive).Store(chunk + i);
    }
    for (int i = 0; i < m; ++i)
      dc.Step(Stereo::Load(chunk + 2 * i)).Store(f + 2 * i);
  }
  hissA = a;
  hissB = b;
}
