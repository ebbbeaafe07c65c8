#pragma once
// "--set NAME=VALUE" options of the subcommands that drive the whole effect
// (render, params): taken out of the argument list, checked against the
// parameter table and applied as a host would.
#include <string>
#include <vector>

class DravoltOrvandel;

// Removes every "--set NAME=VALUE" / "--set=NAME=VALUE" from args and
// returns the NAME=VALUE texts in order.
std::vector<std::string> TakeSetOptions(std::vector<std::string>& args);

// Applies the settings: Model first (Attack and Release take its ranges),
// then the others in order, each as a host change (value, then the
// parameter-change handler). Names and display texts match regardless of
// letter case; a value equal to one of the parameter's display texts selects
// it, any other value must be a number within the parameter's range (whole
// for int, enum and bool). Oversampling takes, besides its texts, the
// editor's labels 1x, 2x, 4x and, as a number in any spelling, its factor
// 1, 2 or 4.
// Throws ToolError, listing the valid names or values, before changing
// anything when a setting is wrong.
void ApplySettings(DravoltOrvandel& plug, const std::vector<std::string>& settings);

// "min to max" with the unit, or the display texts, of a parameter.
std::string DescribeValues(const DravoltOrvandel& plug, int paramIdx);
