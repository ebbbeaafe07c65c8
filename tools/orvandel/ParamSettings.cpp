/*
 * Turns "--set" options into parameter changes on the effect. TakeSetOptions pulls the NAME=VALUE
 * texts out of the argument list. ApplySettings splits each text and resolves the name with
 * FindParam. It then parses each value with ParseValue, which tries the display texts first, then
 * Oversampling's own spellings, then a number within the range. All of this runs under the plug's
 * mutex. No parameter other than Model is set until every value has passed, and the old Model is
 * restored if one fails. DescribeValues supplies the list of valid values used in the error
 * messages.
 */
#include "tools/orvandel/ParamSettings.h"

#include "effect/DravoltOrvandel.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/ToolError.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Goes through unsigned char because passing a negative char to tolower is undefined behaviour.
std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "%.10g" keeps up to ten significant digits and drops trailing zeros, so 0.5 prints as "0.5" and
// 100 as "100".
std::string Number(double v)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A linear, case-insensitive search in which the first match wins. With no match, the error lists
// every parameter name, separated by commas.
int FindParam(const DravoltOrvandel& plug, const std::string& name)
{
  for (int i = 0; i < plug.NParams(); ++i)
    if (Lower(plug.GetParam(i)->GetName()) == Lower(name))
      return i;
  std::string names;
  for (int i = 0; i < plug.NParams(); ++i)
    names += std::string(i ? ", " : "") + plug.GetParam(i)->GetName();
  throw ToolError("unknown parameter '" + name + "' (parameters: " + names + ")");
}

// Oversampling besides its display texts ("0", "2", "4"): the editor's
// labels, and its factor as a number in any spelling ("1", "2.0", "4e0").
double OversamplingValue(const std::string& text)
{
  static const struct
  {
    const char* label;
    double factor;
  } kLabels[] = {{"1x", 1}, {"2x", 2}, {"4x", 4}};
  const std::string lower = Lower(text);
  double factor = 0.0;
  for (const auto& l : kLabels)
    if (lower == l.label)
      factor = l.factor;
  // Only a text that matched no label is read as a number. Just the factors 1, 2 and 4 map to the
  // indices 0, 1 and 2, so "2.0" gives 1 and "3" reaches the throw.
  if (factor == 0.0)
    ParseNumber(text, &factor);
  if (factor == 1.0) return 0;
  if (factor == 2.0) return 1;
  if (factor == 4.0) return 2;
  throw ToolError("invalid value '" + text + "' for Oversampling (the factor 1, 2 or 4, or 1x, 2x, 4x)");
}

// The plain value a text stands for, within the parameter's present range.
double ParseValue(const DravoltOrvandel& plug, int idx, const std::string& text)
{
  const IParam* p = plug.GetParam(idx);
  const std::string lower = Lower(text);
  // Display texts are tried first, so a text that equals a display text is read as that text, even
  // when it could also be read as an Oversampling factor.
  for (int i = 0; i < p->GetNDisplayTexts(); ++i)
  {
    int value = 0;
    if (Lower(p->GetDisplayTextAt(i, &value)) == lower)
      return value;
  }
  if (idx == kOversampling)
    return OversamplingValue(text);
  double v = 0.0;
  // The min and max bounds are inclusive, and non-double types need whole values. With an int
  // range of 0 to 10, "10" passes and "3.5" fails.
  const bool whole = p->Type() != kParamTypeDouble;
  const bool ok = ParseNumber(text, &v) && v >= p->GetMin() && v <= p->GetMax() && (!whole || v == std::floor(v));
  if (!ok)
    throw ToolError("invalid value '" + text + "' for " + p->GetName() + " (" + DescribeValues(plug, idx) + ")");
  return v;
}

} // namespace

// A bare "--set" takes the next argument as it is, even one starting with "--". "--set=" takes the
// rest of the same argument. Other arguments keep their order and replace args, and a final
// "--set" with nothing after it throws.
std::vector<std::string> TakeSetOptions(std::vector<std::string>& args)
{
  std::vector<std::string> sets, rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set") {
      if (i + 1 >= args.size())
        throw ToolError("option '--set' needs NAME=VALUE");
      sets.push_back(args[++i]);
    } else if (args[i].compare(0, 6, "--set=") == 0) {
      sets.push_back(args[i].substr(6));
    } else {
      rest.push_back(args[i]);
    }
  }
  args = rest;
  return sets;
}

std::string DescribeValues(const DravoltOrvandel& plug, int idx)
{
  const IParam* p = plug.GetParam(idx);
  std::string s;
  // A parameter with display texts is described only by those texts. Otherwise the text is its
  // range, its label and, for non-double types, "whole numbers".
  if (p->GetNDisplayTexts() > 0) {
    for (int i = 0; i < p->GetNDisplayTexts(); ++i)
      s += std::string(i ? ", " : "") + p->GetDisplayTextAt(i);
    return s;
  }
  s = Number(p->GetMin()) + " to " + Number(p->GetMax());
  // A label that begins with ':' is put in parentheses; any other label follows the range after a
  // space.
  if (p->mLabel[0])
    s += std::string(" ") + (p->mLabel[0] == ':' ? "(" + std::string(p->mLabel) + ")" : p->mLabel);
  if (p->Type() != kParamTypeDouble)
    s += ", whole numbers";
  return s;
}

void ApplySettings(DravoltOrvandel& plug, const std::vector<std::string>& settings)
{
  struct Parsed
  {
    int idx;
    std::string text;
  };
  std::vector<Parsed> parsed;
  for (const std::string& s : settings) {
    const size_t eq = s.find('=');
    // eq == 0 rejects an empty name. An empty value after '=' goes on to ParseValue.
    if (eq == std::string::npos || eq == 0)
      throw ToolError("--set takes NAME=VALUE, not '" + s + "'");
    // Names are resolved before the lock, so an unknown name throws before anything is touched.
    parsed.push_back({FindParam(plug, s.substr(0, eq)), s.substr(eq + 1)});
  }
  // Values are checked before anything changes; Model first, since the
  // Attack and Release ranges follow it. Checking the others needs the new
  // model's ranges, so the model is applied, the rest checked, and the
  // model restored if a check fails.
  WDL_MutexLock lock(plug.GetMutex());
  const double oldModel = plug.GetParam(kModel)->Value();
  // Each Model setting is applied in turn, so if Model is given twice the last one stays.
  for (const Parsed& p : parsed)
    if (p.idx == kModel) {
      plug.GetParam(kModel)->Set(ParseValue(plug, kModel, p.text));
      plug.OnParamChange(kModel);
    }
  std::vector<double> values;
  try {
    // Every setting, Model included, is parsed against the ranges of the new Model. values[i]
    // lines up with parsed[i].
    for (const Parsed& p : parsed)
      values.push_back(ParseValue(plug, p.idx, p.text));
  } catch (const ToolError&) {
    // The old Model goes back in as a host change, the same way the new one was applied, before
    // the error propagates.
    plug.GetParam(kModel)->Set(oldModel);
    plug.OnParamChange(kModel);
    throw;
  }
  for (size_t i = 0; i < parsed.size(); ++i) {
    // Model is skipped here because it was already set above.
    if (parsed[i].idx == kModel)
      continue;
    plug.GetParam(parsed[i].idx)->Set(values[i]);
    plug.OnParamChange(parsed[i].idx);
  }
}
