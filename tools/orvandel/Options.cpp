/*
 * Splits a subcommand's arguments into positional ones and named values, then hands those values
 * out as text or as range-checked numbers. The constructor walks the list once, and each named
 * option may appear only once. Number reads the value with ParseNumber and checks it against the
 * bounds, which error messages print in the classic locale.
 */
#include "tools/orvandel/Options.h"

#include "tools/orvandel/ToolError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

Options::Options(const std::vector<std::string>& args, const std::vector<std::string>& names)
{
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only "--" followed by at least one character starts an option, so "-", "--" and "-x" stay
    // positional.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      mPositional.push_back(a);
      continue;
    }
    const size_t eq = a.find('=');
    // The name stops at the first '=', so "--a=b=c" gives name "a" and value "b=c".
    const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    if (std::find(names.begin(), names.end(), name) == names.end())
      throw ToolError("unknown option '--" + name + "'");
    if (mValues.count(name))
      throw ToolError("option '--" + name + "' given twice");
    if (eq != std::string::npos) {
      mValues[name] = a.substr(eq + 1);
    } else {
      if (i + 1 >= args.size())
        throw ToolError("option '--" + name + "' needs a value");
      // The next argument is taken as the value even when it starts with "--".
      mValues[name] = args[++i];
    }
  }
}

std::string Options::Text(const std::string& name, const std::string& fallback) const
{
  const auto it = mValues.find(name);
  return it == mValues.end() ? fallback : it->second;
}

namespace {

std::string Format(double x)
{
  std::ostringstream s;
  // The classic locale keeps bounds printed with '.' whatever the global locale is.
  s.imbue(std::locale::classic());
  s << x;
  return s.str();
}

} // namespace

double Options::Number(const std::string& name, double fallback, double min, double max) const
{
  const auto it = mValues.find(name);
  if (it == mValues.end())
    return fallback;
  const std::string& text = it->second;
  double value = 0.0;
  if (!ParseNumber(text, &value))
    throw ToolError("--" + name + " needs a number, not '" + text + "'");
  if (value < min || value > max)
    throw ToolError("--" + name + " " + text + " is out of range (" + Format(min) + " to " + Format(max) + ")");
  return value;
}

bool ParseNumber(const std::string& text, double* value)
{
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes no leading '+', so it is skipped here; a lone "+" then leaves an empty range,
  // which fails below.
  if (first != last && *first == '+')
    ++first;
  double number = 0.0;
  const auto result = std::from_chars(first, last, number);
  // Trailing text ("1x") fails through ptr, values beyond double's range fail through ec, and
  // "inf" or "nan" fail through isfinite.
  if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(number))
    return false;
  *value = number;
  return true;
}
