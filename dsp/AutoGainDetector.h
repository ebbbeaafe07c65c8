#pragma once
// Finds the gain that brings the loudest block level seen since the last
// reset of the running maximum to a target level, and smooths it (rising
// over about a second, falling over about 10 ms).
class AutoGainDetector
{
public:
  static constexpr double kMaxBoostDb = 15.0;
  // Floor of a reading in dB: a gain of 0 (nothing measured yet) reads this.
  static constexpr double kFloorDb = -200.0;

  AutoGainDetector() { SetSampleRate(mSampleRate); }

  // Prepares for a stream: rate in Hz, target level in dB; the level is
  // measured as RMS, the running maximum restarts at -60 dB and the
  // smoothed gain at 0.
  void Reset(int sampleRate, double targetDb);

  void SetSampleRate(int rate);
  void SetTargetDb(double targetDb) { mTargetDb = targetDb; }
  // 1.0 measures each block's RMS level, any other value its peak.
  void SetMode(double mode) { mMode = mode; }
  void SetMaxDb(double maxDb) { mMaxDb = maxDb; }

  // Measures a block (nSamples >= 1 mono samples) and returns the smoothed
  // linear gain. Non-finite samples count as silence. Never returns NaN.
  double Process(int nSamples, const double* samples);

  double GetTargetDb() const { return mTargetDb; }
  double GetMaxDb() const { return mMaxDb; }
  double GetGain() const { return mGain; }
  double GetOutput() const { return mOutput; }
  // The smoothed gain in dB, never below kFloorDb (always finite).
  double GetOutputDb() const;

private:
  double mTargetDb = 0.0;
  double mMode = 1.0;
  double mGain = 0.0;  // until a first level is measured
  double mMaxDb = -60.0;
  double mOutput = 0.0;
  int mSampleRate = 44100;
  double mRiseCoef = 0.0;
  double mFallCoef = 0.0;
};
