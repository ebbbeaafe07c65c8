#pragma once
#include <stdexcept>
#include <string>

// A failure the tool reports as one line on standard error.
class ToolError : public std::runtime_error
{
public:
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};
