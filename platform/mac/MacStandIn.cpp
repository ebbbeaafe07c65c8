/*
 * Keeps the script, the call record and the live-object counts as globals shared by every
 * MacStandIn function; Reset returns all three to their start.
 */
#include "platform/mac/MacStandIn.h"
#include <cstdarg>
#include <cstdio>

namespace MacStandIn
{
namespace
{
Script gScript;
std::vector<std::string> gCalls;
std::map<std::string, int> gLive;
} // namespace

Script& GetScript() { return gScript; }
std::vector<std::string>& Calls() { return gCalls; }

void Log(const std::string& line) { gCalls.push_back(line); }

void Logf(const char* fmt, ...)
{
  char buf[512];
  va_list args;
  va_start(args, fmt);
  // Lines longer than 511 characters are cut, since vsnprintf fills a 512-byte buffer.
  std::vsnprintf(buf, sizeof(buf), fmt, args);
  va_end(args);
  gCalls.push_back(buf);
}

void Reset()
{
  // Menus are dropped before the counts are cleared, so any count their release changes is wiped
  // too.
  DropMenuList();
  gScript = Script();
  gCalls.clear();
  gLive.clear();
}

std::vector<std::string> CallsStartingWith(const std::string& prefix)
{
  std::vector<std::string> out;
  for (const std::string& c : gCalls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

bool HasSequence(const std::vector<std::string>& lines)
{
  // Greedy match: an empty list gives true, and ["a","c"] is found in a, b, c.
  size_t next = 0;
  for (const std::string& c : gCalls)
    if (next < lines.size() && c == lines[next]) ++next;
  return next == lines.size();
}

int& LiveCounter(const char* kind) { return gLive[kind]; }
int LiveMenus() { return gLive["menu"]; }
int LiveCFObjects() { return gLive["cf"]; }
int LiveNSObjects() { return gLive["ns"]; }
} // namespace MacStandIn
