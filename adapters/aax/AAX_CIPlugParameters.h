#pragma once
// The framework's AAX effect parameters class: describes components, hands
// the host's render records to their instances and keeps each instance's
// pointer in its render record.
#include "adapters/aax/AAXComponentSetup.h"
#include "platform/aax/AAX_CEffectParameters.h"

class AAX_IEffectDescriptor;

class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  // Field of the render record holding the instance pointer.
  static constexpr AAX_CFieldIndex kInstanceField = 8;

  // Describes one component from the settings and adds it to the effect;
  // the OR of every call's result. Without a component descriptor or a
  // property map nothing is added and AAX_ERROR_NULL_OBJECT is part of the result.
  static AAX_Result DescribeComponent(AAX_IEffectDescriptor* descriptor, const AAXComponentSetup& setup);

  // The native process procedure: each record whose instance field holds an
  // instance goes to that instance's RenderBlock.
  static void RenderInstances(AAX_RenderRecord* const* begin, const void* end);

  // Instance field: this object's pointer, when size holds one (else
  // AAX_ERROR_INVALID_ARGUMENT, nothing written); other fields: zero-filled.
  AAX_Result InitRenderFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;

  // One block of this instance.
  virtual void RenderBlock(AAX_RenderRecord* /*record*/) {}
};
