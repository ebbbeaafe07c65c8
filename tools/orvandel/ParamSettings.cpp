#include "tools/orvandel/ParamSettings.h"

#include "effect/DravoltOrvandel.h"
#include "tools/orvandel/ToolError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Number(double v)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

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

// Oversampling by its factor or the editor's label, besides its display
// texts ("0", "2", "4").
bool FindOversamplingFactor(const std::string& text, int* value)
{
  static const struct
  {
    const char* text;
    int value;
  } kFactors[] = {{"1", 0}, {"1x", 0}, {"2x", 1}, {"4x", 2}};
  for (const auto& f : kFactors)
    if (text == f.text) {
      *value = f.value;
      return true;
    }
  return false;
}

// The plain value a text stands for, within the parameter's present range.
double ParseValue(const DravoltOrvandel& plug, int idx, const std::string& text)
{
  const IParam* p = plug.GetParam(idx);
  const std::string lower = Lower(text);
  for (int i = 0; i < p->GetNDisplayTexts(); ++i)
    if (Lower(p->mDisplayTexts.Get()[i].mText) == lower)
      return p->mDisplayTexts.Get()[i].mValue;
  int factorValue = 0;
  if (idx == kOversampling && FindOversamplingFactor(lower, &factorValue))
    return factorValue;
  double v = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+')
    ++first;
  const auto r = std::from_chars(first, last, v);
  const bool whole = p->Type() != kParamTypeDouble;
  const bool ok = first != last && r.ec == std::errc() && r.ptr == last && std::isfinite(v) &&
                  v >= p->GetMin() && v <= p->GetMax() && (!whole || v == std::floor(v));
  if (!ok)
    throw ToolError("invalid value '" + text + "' for " + p->GetName() + " (" + DescribeValues(plug, idx) + ")");
  return v;
}

} // namespace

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
  if (p->GetNDisplayTexts() > 0) {
    for (int i = 0; i < p->GetNDisplayTexts(); ++i)
      s += std::string(i ? ", " : "") + p->mDisplayTexts.Get()[i].mText;
    return s;
  }
  s = Number(p->GetMin()) + " to " + Number(p->GetMax());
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
    if (eq == std::string::npos || eq == 0)
      throw ToolError("--set takes NAME=VALUE, not '" + s + "'");
    parsed.push_back({FindParam(plug, s.substr(0, eq)), s.substr(eq + 1)});
  }
  // Values are checked before anything changes; Model first, since the
  // Attack and Release ranges follow it. Checking the others needs the new
  // model's ranges, so the model is applied, the rest checked, and the
  // model restored if a check fails.
  WDL_MutexLock lock(plug.GetMutex());
  const double oldModel = plug.GetParam(kModel)->Value();
  for (const Parsed& p : parsed)
    if (p.idx == kModel) {
      plug.GetParam(kModel)->Set(ParseValue(plug, kModel, p.text));
      plug.OnParamChange(kModel);
    }
  std::vector<double> values;
  try {
    for (const Parsed& p : parsed)
      values.push_back(ParseValue(plug, p.idx, p.text));
  } catch (const ToolError&) {
    plug.GetParam(kModel)->Set(oldModel);
    plug.OnParamChange(kModel);
    throw;
  }
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].idx == kModel)
      continue;
    plug.GetParam(parsed[i].idx)->Set(values[i]);
    plug.OnParamChange(parsed[i].idx);
  }
}
