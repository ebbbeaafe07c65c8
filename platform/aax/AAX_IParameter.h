#pragma once
// One published parameter, as the plug-in and the host see it.
#include "platform/aax/AAX.h"

class AAX_IAutomationDelegate;

class AAX_IParameter
{
public:
  virtual ~AAX_IParameter() = default;

  // ---- Description
  virtual AAX_CParamID Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual AAX_EParameterValueType GetValueType() const = 0;
  virtual bool Automatable() const = 0;
  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(uint32_t steps) = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;

  // ---- Values
  virtual double GetNormalizedValue() const = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  // Stores a value the host applied; nothing is posted.
  virtual void UpdateNormalizedValue(double normalized) = 0;
  // Stores a value the plug-in sets and posts it to the host's automation.
  virtual void SetNormalizedValue(double normalized) = 0;
  virtual bool GetValueAsBool(bool* value) const = 0;
  virtual bool GetValueAsInt32(int32_t* value) const = 0;
  virtual bool GetValueAsDouble(double* value) const = 0;
  // The taper's mapping, as doubles whatever the value type.
  virtual double NormalizedToReal(double normalized) const = 0;
  virtual double RealToNormalized(double real) const = 0;
  // The display of the value a normalized value maps to.
  virtual bool GetNormalizedValueString(double normalized, char* out, int size) const = 0;

  // ---- Edit gestures, posted to the host's automation
  virtual void Touch() = 0;
  virtual void Release() = 0;
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
};
