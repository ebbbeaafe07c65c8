#pragma once
#include <map>
#include <string>
#include <vector>

// Command-line options of one subcommand: positional arguments and
// "--name value" or "--name=value" pairs from a fixed list of names.
// Numbers are read in the C locale whatever the user's locale.
class Options
{
public:
  Options(const std::vector<std::string>& args, const std::vector<std::string>& names);

  const std::vector<std::string>& Positional() const { return mPositional; }
  bool Has(const std::string& name) const { return mValues.count(name) != 0; }
  std::string Text(const std::string& name, const std::string& fallback) const;
  // The value of --name within [min, max], or fallback when absent.
  double Number(const std::string& name, double fallback, double min, double max) const;

private:
  std::vector<std::string> mPositional;
  std::map<std::string, std::string> mValues;
};

// A finite number spelled in the C locale, with an optional leading '+', and
// nothing else; false, leaving *value as it was, for any other text.
bool ParseNumber(const std::string& text, double* value);

