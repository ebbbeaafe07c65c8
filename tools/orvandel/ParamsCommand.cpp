// orvandel params: the effect's parameter table.
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/ParamSettings.h"
#include "tools/orvandel/ToolError.h"

#include "effect/DravoltOrvandel.h"

#include <cstdio>
#include <memory>
#include <string>

// Quoted in the error for an unexpected positional argument.
const char* const kParamsUsage = "params [--set NAME=VALUE]...";

namespace {

// A table line without trailing blanks.
std::string Trimmed(const char* line)
{
  // Padding such as %-4s leaves blanks at the end of a row when its last columns are short or
  // empty. These are stripped and exactly one newline is put back.
  std::string s(line);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n'))
    s.pop_back();
  return s + "\n";
}

const char* TypeName(ParamType t)
{
  switch (t) {
    case kParamTypeBool: return "bool";
    case kParamTypeInt: return "int";
    case kParamTypeEnum: return "enum";
    case kParamTypeDouble: return "double";
    default: return "none";
  }
}

} // namespace

int RunParamsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream&)
{
  // Copied because TakeSetOptions edits the vector it is given.
  std::vector<std::string> args = arguments;
  const std::vector<std::string> settings = TakeSetOptions(args);
  const Options options(args, {});
  if (!options.Positional().empty())
    throw ToolError(std::string("unexpected argument '") + options.Positional()[0] + "'; usage: orvandel " +
                    kParamsUsage);
  auto plug = std::make_unique<DravoltOrvandel>();
  // Prepared at 48000 Hz with 512-frame blocks before the settings are applied, as render and
  // snapshot do.
  plug->PrepareToPlay(48000.0, 512);
  ApplySettings(*plug, settings);

  // Rows longer than 255 characters are cut off by snprintf.
  char line[256];
  std::snprintf(line, sizeof line, "%-5s %-13s %-6s %-9s %-9s %-9s %-5s %-5s %-4s %s\n", "index", "name", "type",
                "min", "max", "default", "step", "shape", "unit", "texts");
  out << Trimmed(line);
  for (int i = 0; i < plug->NParams(); ++i) {
    const IParam* p = plug->GetParam(i);
    std::string texts;
    for (int t = 0; t < p->GetNDisplayTexts(); ++t) {
      int value = 0;
      const char* text = p->GetDisplayTextAt(t, &value);
      // Each text is shown as its value, an equals sign and the quoted text, joined by single
      // spaces: value 1 with text X gives 1="X".
      texts += std::string(t ? " " : "") + std::to_string(value) + "=\"" + text + "\"";
    }
    std::snprintf(line, sizeof line, "%-5d %-13s %-6s %-9g %-9g %-9g %-5g %-5g %-4s %s\n", i, p->GetName(),
                  TypeName(p->Type()), p->GetMin(), p->GetMax(), p->GetDefault(), p->GetStep(), p->GetShape(),
                  p->mLabel, texts.c_str());
    out << Trimmed(line);
  }
  // Names the Model now selected, whose Attack and Release ranges the table shows.
  out << "Attack and Release follow the Model (shown for "
      << plug->GetParam(kModel)->GetDisplayText(plug->CurrentModel()) << "; OPTO keeps the previous ranges).\n";
  return 0;
}
