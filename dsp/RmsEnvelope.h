#pragma once
#include <cmath>

// Envelope of the two followers, one sidechain frame at a time. Holds the
// follower states in locals for the length of a block.
class RmsEnvelope
{
public:
  explicit RmsEnvelope(double rms, double env, double rmsRise, double rmsFall, double attack, double release)
    : mRms(rms), mEnv(env), mRmsRise(rmsRise), mRmsFall(rmsFall), mAttack(attack), mRelease(release)
  {
  }

  double Next(double sideLeft, double sideRight)
  {
    const double sum = sideLeft + sideRight;
    const double d = std::fabs(sum * sum);
    const double cr = d > mRms ? mRmsRise : mRmsFall;
    mRms = (1.0 - cr) * d + cr * mRms;
    const double v = std::fabs(std::sqrt(mRms) * 1.41);
    const double ce = v > mEnv ? mAttack : mRelease;
    mEnv = (1.0 - ce) * v + ce * mEnv;
    return mEnv;
  }

  double Rms() const { return mRms; }
  double Envelope() const { return mEnv; }

private:
  double mRms, mEnv;
  const double mRmsRise, mRmsFall, mAttack, mRelease;
};
