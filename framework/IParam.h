#pragma once
// One automatable parameter: a typed plain value with range, step, taper,
// default, display precision, texts; converts to and from normalized values.
#include "platform/wdl/heapbuf.h"

enum ParamType
{
  kParamTypeNone = 0,
  kParamTypeBool = 1,
  kParamTypeInt = 2,
  kParamTypeEnum = 3,
  kParamTypeDouble = 4,
};

class IParam
{
public:

  static constexpr int kTextLen = 32;

  struct DisplayText
  {
    int mValue;
    char mText[kTextLen];
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // Configuration (a later call keeps the type the first one set).
  void InitBool(const char* name, bool defaultVal, const char* label = "", const char* group = "");
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "", const char* group = "");
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "", const char* group = "");
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", const char* group = "", double shape = 1.0);

  void SetShape(double shape);
  void SetDisplayText(int value, const char* text);

  // Values. Normalized values are clamped to [0, 1]; NaN is ignored.
  void Set(double value) { mValue = value; }
  void SetNormalized(double normalized);
  double Value() const { return mValue; }
  bool Bool() const { return mValue >= 0.5; }
  int Int() const { return int(mValue); }
  double GetNormalized() const { return GetNormalized(mValue); }
  double GetNormalized(double value) const;
  double GetNonNormalized(double normalized) const;
  double GetDefault() const { return mDefault; }
  double GetDefaultNormalized() const { return GetNormalized(mDefault); }
  double DBToAmp() const;

  // Texts. Each writes at most outSize bytes, terminator included.
  void FormatValue(double value, bool isNormalized, char* out, int outSize, bool useDisplayTexts = true) const;
  void FormatCurrentValue(char* out, int outSize) const;
  const char* GetName() const { return mName; }
  const char* GetLabel() const;
  const char* GetGroup() const { return mGroup; }
  int GetNDisplayTexts() const { return mDisplayTexts.GetSize(); }
  const char* GetDisplayText(int value) const;
  // The entry at position idx in the order the texts were set, and its value
  // when pValue is given; "" (pValue untouched) for a position out of range.
  const char* GetDisplayTextAt(int idx, int* pValue = nullptr) const;
  bool FindDisplayText(const char* text, int* value) const;

  ParamType Type() const { return mType; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetShape() const { return mShape; }
  int GetPrecision() const { return mDisplayPrecision; }
  bool GetCanAutomate() const { return mCanAutomate; }

  // Fields read directly by the adapters.
  ParamType mType = kParamTypeNone;
  double mValue = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  char mName[kTextLen] = {};
  char mLabel[kTextLen] = {};
  char mGroup[kTextLen] = {};
  bool mNegateDisplay = false;
  bool mCanAutomate = true;
  WDL_TypedBuf<DisplayText> mDisplayTexts;

private:
  void FormatNumber(double value, char* out, int outSize) const;
};
