/*
 * Keeps one parameter's value as a normalized number clamped to [0, 1]. Real values of type T are
 * converted through the parameter's own copy of the taper, and text is produced through its own
 * copy of the display. Values the plug-in sets are posted to the host's automation delegate, while
 * values the host applied are only stored. Touch and release gestures go to the same delegate. All
 * of these postings do nothing until a delegate has been set.
 */
#pragma once
// A parameter of value type T (bool, int32_t or double) with its own copies
// of a taper and a display.
#include <string>
#include <type_traits>
#include "platform/aax/AAX_IAutomationDelegate.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
  // A null id or name is stored as an empty string.
  AAX_CParameter(AAX_CParamID id, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                 const AAX_IDisplayDelegate<T>& display, bool automatable)
    : mID(id ? id : ""), mName(name ? name : ""), mTaper(taper.Copy()), mDisplay(display.Copy()),
      mAutomatable(automatable)
  {
    // The real default is mapped through the taper once, so the current value starts equal to the
    // normalized default.
    mDefault = mNormalized = mTaper->ToNormalized(defaultValue);
  }
  // Copying is deleted because two objects would then hold the same taper and display pointers,
  // and both destructors would delete them.
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;
  ~AAX_CParameter() override
  {
    delete mTaper;
    delete mDisplay;
  }

  AAX_CParamID Identifier() const override { return mID.c_str(); }
  const char* Name() const override { return mName.c_str(); }
  AAX_EParameterValueType GetValueType() const override
  {
    // bool is tested first because std::is_integral is also true for bool, so a bool parameter
    // would otherwise report Int32.
    if (std::is_same<T, bool>::value) return AAX_eParameterValueType_Bool;
    if (std::is_integral<T>::value) return AAX_eParameterValueType_Int32;
    return AAX_eParameterValueType_Double;
  }
  bool Automatable() const override { return mAutomatable; }
  uint32_t GetNumberOfSteps() const override { return mSteps; }
  void SetNumberOfSteps(uint32_t steps) override { mSteps = steps; }
  AAX_EParameterType GetType() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }

  double GetNormalizedValue() const override { return mNormalized; }
  double GetNormalizedDefaultValue() const override { return mDefault; }
  void UpdateNormalizedValue(double normalized) override { mNormalized = Clamp01(normalized); }
  void SetNormalizedValue(double normalized) override
  {
    mNormalized = Clamp01(normalized);
    // The clamped value is posted, not the argument.
    if (mAutomation) mAutomation->PostSetValueRequest(Identifier(), mNormalized);
  }
  bool GetValueAsBool(bool* value) const override
  {
    if (!value) return false;
    *value = (bool) mTaper->ToReal(mNormalized);
    return true;
  }
  bool GetValueAsInt32(int32_t* value) const override
  {
    if (!value) return false;
    *value = (int32_t) mTaper->ToReal(mNormalized);
    return true;
  }
  bool GetValueAsDouble(double* value) const override
  {
    if (!value) return false;
    *value = (double) mTaper->ToReal(mNormalized);
    return true;
  }
  double NormalizedToReal(double normalized) const override { return (double) mTaper->ToReal(normalized); }
  // The double is converted to T before the taper sees it: for int32_t, 2.9 is mapped as 2.
  double RealToNormalized(double real) const override { return mTaper->ToNormalized(T(real)); }
  bool GetNormalizedValueString(double normalized, char* out, int size) const override
  {
    return mDisplay->ValueToString(mTaper->ToReal(normalized), out, size);
  }

  void Touch() override
  {
    if (mAutomation) mAutomation->PostTouchRequest(Identifier());
  }
  void Release() override
  {
    if (mAutomation) mAutomation->PostReleaseRequest(Identifier());
  }
  void SetAutomationDelegate(AAX_IAutomationDelegate* automation) override { mAutomation = automation; }

private:
  // 1.5 becomes 1.0 and -0.2 becomes 0.0; NaN fails both comparisons and becomes 0.0.
  static double Clamp01(double v) { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

  std::string mID, mName;
  AAX_ITaperDelegate<T>* mTaper;
  AAX_IDisplayDelegate<T>* mDisplay;
  bool mAutomatable;
  double mNormalized = 0.0, mDefault = 0.0;
  uint32_t mSteps = 0;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};
