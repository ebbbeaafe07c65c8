// The AVX2 and FMA forms of the hot loops: TanhBlock on four lanes and the
// detectors with fused multiply-adds. This file alone is compiled with those
// instructions enabled and is called only on processors that have them;
// everything it defines besides the entry points stays local to it (it uses
// only templates and its own types from the shared headers).
#include "dsp/DetectorLoops.h"
#include "dsp/FastTanh.h"
#include "dsp/GainLoop.h"
#include "dsp/Kernels.h"
#include "dsp/SanitiseLoop.h"
#include "dsp/SaturatorLoop.h"

#include <immintrin.h>

namespace {

struct Quad
{
  __m256d v;
  explicit Quad(__m256d x) : v(x) {}
  explicit Quad(double x) : v(_mm256_set1_pd(x)) {}
  static Quad Load(const double* p) { return Quad(_mm256_loadu_pd(p)); }
  void Store(double* p) const { _mm256_storeu_pd(p, v); }
};

inline Quad operator+(Quad a, Quad b) { return Quad(_mm256_add_pd(a.v, b.v)); }
inline Quad operator-(Quad a, Quad b) { return Quad(_mm256_sub_pd(a.v, b.v)); }
inline Quad operator*(Quad a, Quad b) { return Quad(_mm256_mul_pd(a.v, b.v)); }
inline Quad operator/(Quad a, Quad b) { return Quad(_mm256_div_pd(a.v, b.v)); }
inline Quad Min(Quad a, Quad b) { return Quad(_mm256_min_pd(a.v, b.v)); }
inline Quad Max(Quad a, Quad b) { return Quad(_mm256_max_pd(a.v, b.v)); }
inline Quad KeepWhereLess(Quad a, Quad b, Quad x) { return Quad(_mm256_and_pd(_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ), x.v)); }
inline Quad Sqrt(Quad a) { return Quad(_mm256_sqrt_pd(a.v)); }
inline Quad Abs(Quad a) { return Quad(_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)); }
inline Quad MulAdd(Quad a, Quad b, Quad c) { return Quad(_mm256_fmadd_pd(a.v, b.v, c.v)); }
inline Quad Pow2FromRounded(Quad rounded)
{
  const __m256i bits = _mm256_slli_epi64(_mm256_add_epi64(_mm256_castpd_si256(rounded.v), _mm256_set1_epi64x(1023)), 52);
  return Quad(_mm256_castsi256_pd(bits));
}
inline Quad ScaledInt32(const std::int32_t* p, Quad scale)
{
  return Quad(_mm256_mul_pd(scale.v, _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))));
}
// Four frames, each by its own gain.
inline void SpreadGains(Quad g, double* frames)
{
  _mm256_storeu_pd(frames, _mm256_mul_pd(_mm256_loadu_pd(frames), _mm256_permute4x64_pd(g.v, 0x50)));
  _mm256_storeu_pd(frames + 4, _mm256_mul_pd(_mm256_loadu_pd(frames + 4), _mm256_permute4x64_pd(g.v, 0xFA)));
}
inline Quad WithSignOf(Quad x, Quad s) { return Quad(_mm256_or_pd(x.v, _mm256_and_pd(s.v, _mm256_set1_pd(-0.0)))); }

// One double in the low lane, with fused multiply-add.
struct FmaLane
{
  __m128d v;
  explicit FmaLane(__m128d x) : v(x) {}
  explicit FmaLane(double x) : v(_mm_set_sd(x)) {}
  static FmaLane Load(const double* p) { return FmaLane(_mm_load_sd(p)); }
  void Store(double* p) const { _mm_store_sd(p, v); }
  double Value() const { return _mm_cvtsd_f64(v); }
};

inline FmaLane operator+(FmaLane a, FmaLane b) { return FmaLane(_mm_add_sd(a.v, b.v)); }
inline FmaLane operator-(FmaLane a, FmaLane b) { return FmaLane(_mm_sub_sd(a.v, b.v)); }
inline FmaLane operator*(FmaLane a, FmaLane b) { return FmaLane(_mm_mul_sd(a.v, b.v)); }
inline FmaLane Min(FmaLane a, FmaLane b) { return FmaLane(_mm_min_sd(a.v, b.v)); }
inline FmaLane Max(FmaLane a, FmaLane b) { return FmaLane(_mm_max_sd(a.v, b.v)); }
inline FmaLane MulAdd(FmaLane a, FmaLane b, FmaLane c) { return FmaLane(_mm_fmadd_sd(a.v, b.v, c.v)); }
inline FmaLane Sqrt(FmaLane a) { return FmaLane(_mm_sqrt_sd(a.v, a.v)); }
inline FmaLane Abs(FmaLane a) { return FmaLane(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
inline int LowWord(FmaLane a) { return _mm_cvtsi128_si32(_mm_castpd_si128(a.v)); }
inline FmaLane SelectGreater(FmaLane a, FmaLane b, FmaLane x, FmaLane y)
{
  // One compare instruction (_mm_cmpgt_sd adds a move to keep the upper lane).
  return FmaLane(_mm_blendv_pd(y.v, x.v, _mm_cmp_sd(a.v, b.v, _CMP_GT_OQ)));
}

// Two doubles, the frames of the filters.
struct Pair
{
  __m128d v;
  explicit Pair(__m128d x) : v(x) {}
  explicit Pair(double x) : v(_mm_set1_pd(x)) {}
  static Pair Load(const double* p) { return Pair(_mm_loadu_pd(p)); }
  void Store(double* p) const { _mm_storeu_pd(p, v); }
};

inline Pair operator+(Pair a, Pair b) { return Pair(_mm_add_pd(a.v, b.v)); }
inline Pair operator*(Pair a, Pair b) { return Pair(_mm_mul_pd(a.v, b.v)); }

// A FirstOrderFilter kernel's arithmetic with the feedback term fused.
// Only the kernel's data members are touched: its inline functions are
// left to the portable files.
struct FmaFirstOrder
{
  __m128d a0, a1, b1, x1, y1;

  explicit FmaFirstOrder(const FirstOrderFilter::Kernel& k) : a0(k.a0.v), a1(k.a1.v), b1(k.b1.v), x1(k.x1.v), y1(k.y1.v) {}
  Pair Step(Pair in)
  {
    const __m128d x = _mm_add_pd(in.v, _mm_set1_pd(FirstOrderFilter::kAntiDenormal));
    const __m128d y = _mm_fmadd_pd(b1, y1, _mm_add_pd(_mm_mul_pd(a0, x), _mm_mul_pd(a1, x1)));
    x1 = x;
    y1 = y;
    return Pair(y);
  }
  void Save(FirstOrderFilter::Kernel& k) const
  {
    k.x1.v = x1;
    k.y1.v = y1;
  }
};

template <bool Band, bool Asymmetric>
void RunSaturate(double* frames, int nFrames, SaturatorPass& pass)
{
  const SaturatorConstants k{pass.drive, pass.invDrive, pass.asymmetry, pass.hissLevel * 1e-5};
  FmaFirstOrder lp(pass.lowPass), hp(pass.highPass), dc(pass.dcBlocker);
  if (pass.hiss)
    RunSaturatorLoop<Quad, 4, Pair, FmaFirstOrder, Band, Asymmetric, true>(frames, nFrames, k, lp, hp, dc, pass.hissA,
                                                                           pass.hissB);
  else
    RunSaturatorLoop<Quad, 4, Pair, FmaFirstOrder, Band, Asymmetric, false>(frames, nFrames, k, lp, hp, dc,
                                                                            pass.hissA, pass.hissB);
  lp.Save(pass.lowPass);
  hp.Save(pass.highPass);
  dc.Save(pass.dcBlocker);
}

} // namespace

void SaturateAvx2(double* frames, int nFrames, SaturatorPass& pass)
{
  const bool asymmetric = pass.asymmetry != 0.0;
  if (pass.band)
    asymmetric ? RunSaturate<true, true>(frames, nFrames, pass) : RunSaturate<true, false>(frames, nFrames, pass);
  else
    asymmetric ? RunSaturate<false, true>(frames, nFrames, pass) : RunSaturate<false, false>(frames, nFrames, pass);
}

void RmsDetectorAvx2(const double* sidechain, int nFrames, double* envelopes, double state[2],
                     const double coefficients[4])
{
  RunRmsDetector<FmaLane, Quad, 4>(sidechain, nFrames, envelopes, state, coefficients);
}

// RunOptoDetector with both envelopes in one register (fast in the low
// lane, slow in the high one). With rise <= fall (attack no slower than
// release) a follower's step is the larger of its two candidates,
// max(rise e + (1 - rise) v, fall e + (1 - fall) v): the envelopes' chain
// is one multiply-add and a maximum. Other coefficients run the plain loop.
void OptoDetectorAvx2(const double* sidechain, int nFrames, double* drive, double state[2],
                      const double coefficients[4], double depth)
{
  if (!(coefficients[0] <= coefficients[1] && coefficients[2] <= coefficients[3]))
    return RunOptoDetector<FmaLane>(sidechain, nFrames, drive, state, coefficients, depth);
  const __m128d rise = _mm_set_pd(coefficients[2], coefficients[0]);
  const __m128d fall = _mm_set_pd(coefficients[3], coefficients[1]);
  const __m128d riseRest = _mm_sub_pd(_mm_set1_pd(1.0), rise), fallRest = _mm_sub_pd(_mm_set1_pd(1.0), fall);
  const __m128d half = _mm_set_sd(0.5), sign = _mm_set_sd(-0.0), fastShare = _mm_set_sd(0.1);
  const __m128d slowShare = _mm_set_sd(0.9), scale = _mm_set_sd(depth);
  __m128d env = _mm_set_pd(state[1], state[0]);
  for (int i = 0; i < nFrames; ++i) {
    const __m128d sum = _mm_add_sd(_mm_load_sd(sidechain + 2 * i), _mm_load_sd(sidechain + 2 * i + 1));
    const __m128d v = _mm_movedup_pd(_mm_andnot_pd(sign, _mm_mul_sd(sum, half)));
    env = _mm_max_pd(_mm_fmadd_pd(fall, env, _mm_mul_pd(fallRest, v)), _mm_fmadd_pd(rise, env, _mm_mul_pd(riseRest, v)));
    const __m128d fastPart = _mm_mul_sd(fastShare, env);
    _mm_store_sd(drive + i, _mm_mul_sd(_mm_fmadd_sd(slowShare, _mm_unpackhi_pd(env, env), fastPart), scale));
  }
  state[0] = _mm_cvtsd_f64(env);
  state[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(env, env));
}

double FetLoopAvx2(double* frames, const double* sidechain, int nFrames, bool external, double state[2],
                   double attack, double release, double depth, double makeup, double floor)
{
  return external
           ? RunFetLoop<FmaLane, true>(frames, sidechain, nFrames, state, attack, release, depth, makeup, floor)
           : RunFetLoop<FmaLane, false>(frames, sidechain, nFrames, state, attack, release, depth, makeup, floor);
}

void SanitiseSamplesAvx2(double* samples, int count, double limit)
{
  SanitiseTail(samples, RunSanitise<Quad, 4>(samples, count, limit), count, limit);
}

void TanhBlockAvx2(double* x, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm256_storeu_pd(x + i, FastTanhLanes(Quad(_mm256_loadu_pd(x + i))).v);
  if (i < count) {
    alignas(32) double rest[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < count - i; ++k)
      rest[k] = x[i + k];
    _mm256_store_pd(rest, FastTanhLanes(Quad(_mm256_load_pd(rest))).v);
    for (int k = 0; k < count - i; ++k)
      x[i + k] = rest[k];
  }
}

double VcaGainsAvx2(double* frames, const double* envelopes, int nFrames, double threshold, double inverseRatio,
                    double floor, double makeup)
{
  const VcaGainLaw<Quad> law{Quad(threshold), Quad(inverseRatio), Quad(floor)};
  return RunGainLoop<Quad, 4>(frames, envelopes, nFrames, makeup, law);
}

double ExpanderGainsAvx2(double* frames, const double* envelopes, int nFrames, double threshold, double ratio,
                         double inverseRatio, double floor)
{
  const ExpanderGainLaw<Quad> law{Quad(threshold), Quad(ratio), Quad(inverseRatio), Quad(floor)};
  return RunGainLoop<Quad, 4>(frames, envelopes, nFrames, 1.0, law);
}

double OptoGainsAvx2(double* frames, const double* drive, int nFrames, double floor, double makeup)
{
  return RunGainLoop<Quad, 4>(frames, drive, nFrames, makeup, OptoGainLaw<Quad>{Quad(floor)});
}
