#pragma once
// The AAX test host: loads the built module once and registers it into a
// recording collection; each test creates instances from the registered
// components as a host does.
#include <gtest/gtest.h>

#include <string>

#include "platform/aax/AAXHostCollection.h"
#include "tests/hosts/aax/AAXHostInstance.h"
#include "tests/hosts/aax/AAXModule.h"

namespace aaxhost
{
constexpr int kNumParams = 20;
constexpr int kStateBytes = 8 * kNumParams;
constexpr AAX_CTypeID kChunkID = 0x44764F72;  // 'DvOr'
constexpr const char* kEffectID = "com.Dravolt.aax.DravoltOrvandel";

// Components in registration order: "1-1 2-1 3-1 2-2 3-2 4-2".
enum ComponentIndex { k11 = 0, k21, k31, k22, k32, k42, kNumComponents };

AAXModule& Module();

class AAXHost : public ::testing::Test
{
protected:
  void SetUp() override;

  // The registered effect (null when registration failed).
  const AAXHostEffectDescriptor* Effect() const { return mCollection.Effect(kEffectID); }
  const AAXHostComponentDescriptor* Component(int idx) const;
  // Doubles of a chunk's data.
  static std::vector<double> ChunkValues(const std::vector<char>& chunk);

  AAXHostCollection mCollection;
  AAX_Result mRegisterResult = AAX_ERROR_NULL_OBJECT;
};
}  // namespace aaxhost
