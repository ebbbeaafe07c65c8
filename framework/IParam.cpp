/*
 * Implements IParam's setup, its mapping between plain and normalized values, and its text
 * formatting. Every Init method ends in InitDouble, which stores names, range, step and default
 * and derives the display precision from the step; the first Init call to run fixes the type,
 * since later ones only set it while it is still kParamTypeNone. Normalized values pass through
 * the power taper mShape in both directions, and SetNormalized snaps every type but double to the
 * step grid. Display texts form an unsorted list of value and text pairs, searched linearly, and
 * FormatValue tries an exact whole-number match before printing the number without regard to
 * locale.
 */
#include "framework/IParam.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
void CopyText(char* dst, const char* src)
{
  // Output is cut to kTextLen - 1 characters, and a null source is stored as an empty string.
  std::snprintf(dst, IParam::kTextLen, "%s", src ? src : "");
}

// Whole-number printing that never casts a value outside int's range.
int TruncToInt(double v)
{
  // NaN and the infinities print as 0, and values beyond int's range saturate, so 3e9 gives
  // 2147483647.
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return (-2147483647 - 1);
  return (int) v;
}
}  // namespace

void IParam::InitBool(const char* name, bool defaultVal, const char* label, const char* group)
{
  // The type is set before InitDouble runs, so InitDouble leaves it as bool rather than double.
  if (mType == kParamTypeNone) mType = kParamTypeBool;
  InitDouble(name, defaultVal ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, group, 1.0);
  // SetDisplayText appends and never replaces, so a second InitBool adds a second pair for each
  // value, and lookups find the first one.
  SetDisplayText(0, "off");
  SetDisplayText(1, "on");
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, const char* group)
{
  if (mType == kParamTypeNone) mType = kParamTypeEnum;
  // With nEnums of 1 or less the maximum falls below min + step, and InitDouble raises it; nEnums
  // 1 gives the range 0 to 1.
  InitDouble(name, defaultVal, 0.0, nEnums - 1, 1.0, label, group, 1.0);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, const char* group)
{
  if (mType == kParamTypeNone) mType = kParamTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, group, 1.0);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, const char* group, double shape)
{
  if (mType == kParamTypeNone) mType = kParamTypeDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);
  mMin = minVal;
  mValue = defaultVal;
  // The range always spans at least one step: min 0, max 0, step 1 gives max 1.
  mMax = (maxVal < minVal + step) ? minVal + step : maxVal;
  mStep = step;
  mDefault = defaultVal;

  // Decimals: the fewest (up to 6) that make step whole. Each power of ten
  // multiplies step afresh and "whole" allows a relative 1e-9, so the count
  // is the same whatever precision the compiler keeps intermediates in
  // (x87 keeps 0.1 * 10 slightly above 1).
  int count = 0;
  double scale = 1.0;
  while (count < 6 && std::isfinite(step))
  {
    const double s = step * scale;
    if (std::fabs(s - std::round(s)) <= 1e-9 * std::fabs(s)) break;
    ++count;
    scale *= 10.0;
  }
  // For step 0.01 the loop tests 0.01, then 0.1, then 1, which is whole, so the count is 2. A step
  // of 1, a step of 0 or a non-finite step gives 0.
  mDisplayPrecision = count;

  // A shape of 0 is ignored and the previous taper stays; GetNormalized divides by mShape.
  if (shape != 0.0) mShape = shape;
}

void IParam::SetShape(double shape)
{
  if (shape != 0.0) mShape = shape;
}

void IParam::SetDisplayText(int value, const char* text)
{
  const int n = mDisplayTexts.GetSize();
  DisplayText* dt = mDisplayTexts.Resize(n + 1) + n;
  dt->mValue = value;
  CopyText(dt->mText, text);
}

// pow(x, 1) is x exactly, so the linear case skips the call.
double IParam::GetNonNormalized(double normalized) const
{
  // For example, a range of 0 to 100 with shape 2 maps a normalized 0.5 to 25.
  const double shaped = mShape == 1.0 ? normalized : std::pow(normalized, mShape);
  return mMin + (mMax - mMin) * shaped;
}

void IParam::SetNormalized(double normalized)
{
  if (std::isnan(normalized)) return;
  if (normalized < 0.0) normalized = 0.0;
  if (normalized > 1.0) normalized = 1.0;

  double v = GetNonNormalized(normalized);
  // Types other than double snap to the nearest multiple of mStep, with halves rounding up through
  // floor(x + 0.5). A double with step 1 rounds to whole numbers. Any other double keeps its
  // unrounded value.
  if (mType != kParamTypeDouble)
    v = std::floor(v / mStep + 0.5) * mStep;
  else if (mStep == 1.0)
    v = std::round(v);  // halves away from zero
  // Snapping can overshoot, so the result is capped: range 0 to 10 with step 3 and normalized 1
  // gives floor(3.83) * 3 = 12, stored as 10.
  mValue = (v < mMax) ? v : mMax;
}

// The one plain-to-normalized mapping of the framework, the editor and the
// adapters: a value outside the range (NaN: the minimum) counts as its
// nearer end; a parameter without a range reads 0.
double IParam::GetNormalized(double value) const
{
  if (!(mMax > mMin)) return 0.0;
  if (!(value >= mMin)) value = mMin;
  if (value > mMax) value = mMax;
  const double linear = (value - mMin) / (mMax - mMin);
  // This inverts GetNonNormalized's power: with shape 2, a value of 25 in 0 to 100 is linear 0.25,
  // and 0.25 to the power 0.5 is 0.5.
  return mShape == 1.0 ? linear : std::pow(linear, 1.0 / mShape);
}

double IParam::DBToAmp() const
{
  // The factor is ln(10) / 20, so this is 10^(mValue / 20); 6 dB gives about 1.995.
  return std::exp(mValue * 0.1151292546497);
}

void IParam::FormatNumber(double value, char* out, int outSize) const
{
  // The sign is flipped only for display; mValue keeps its own.
  if (mNegateDisplay) value = -value;
  // With a precision of zero, or a non-finite value, the number prints truncated through
  // TruncToInt, so 2.7 prints 2 and NaN prints 0.
  if (mDisplayPrecision > 0 && std::isfinite(value))
  {
    // Not printf: the decimal point must not follow the host's locale.
    char buf[352];
    // The end passed to to_chars stops one byte short of buf, so the terminator written at r.ptr
    // stays inside it even when the text does not fit.
    const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof(buf) - 1, value, std::chars_format::fixed, mDisplayPrecision);
    *r.ptr = 0;
    std::snprintf(out, (size_t) outSize, "%s", buf);
  }
  else
  {
    std::snprintf(out, (size_t) outSize, "%d", TruncToInt(value));
  }
}

void IParam::FormatValue(double value, bool isNormalized, char* out, int outSize, bool useDisplayTexts) const
{
  // A null buffer or a size below 1 leaves the output untouched.
  if (!out || outSize < 1) return;
  if (isNormalized) value = GetNonNormalized(value);

  const int n = mDisplayTexts.GetSize();
  if (useDisplayTexts && n > 0)
  {
    const int key = TruncToInt(value);
    // Only a finite value with no fraction is looked up, so 1.5 prints as a number even when a
    // text exists for 1.
    const bool exact = std::isfinite(value) && std::trunc(value) == (double) key;
    for (int i = 0; exact && i < n; ++i)
    {
      const DisplayText& dt = mDisplayTexts.Get()[i];
      if (dt.mValue == key)
      {
        if (dt.mText[0])
        {
          std::snprintf(out, (size_t) outSize, "%s", dt.mText);
          return;
        }
        // A matching entry with empty text ends the search, and the value prints as a number.
        break;
      }
    }
  }
  FormatNumber(value, out, outSize);
}

void IParam::FormatCurrentValue(char* out, int outSize) const
{
  if (!out || outSize < 1) return;
  // The current value always prints as a number; display texts are skipped.
  FormatNumber(mValue, out, outSize);
}

const char* IParam::GetLabel() const
{
  const char* text = GetDisplayText(TruncToInt(mValue));
  // The unit label is dropped when the current value shows a text of its own, so "on" carries no
  // unit.
  return (std::isfinite(mValue) && text[0]) ? "" : mLabel;
}

const char* IParam::GetDisplayText(int value) const
{
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i)
    if (mDisplayTexts.Get()[i].mValue == value) return mDisplayTexts.Get()[i].mText;
  return "";
}

const char* IParam::GetDisplayTextAt(int idx, int* pValue) const
{
  if (idx < 0 || idx >= mDisplayTexts.GetSize()) return "";
  const DisplayText& dt = mDisplayTexts.Get()[idx];
  if (pValue) *pValue = dt.mValue;
  return dt.mText;
}

bool IParam::FindDisplayText(const char* text, int* value) const
{
  // The match is exact and case-sensitive, and the first entry wins; value is left untouched when
  // nothing matches.
  if (!text) return false;
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i)
  {
    const DisplayText& dt = mDisplayTexts.Get()[i];
    if (std::strcmp(dt.mText, text) == 0)
    {
      if (value) *value = dt.mValue;
      return true;
    }
  }
  return false;
}
