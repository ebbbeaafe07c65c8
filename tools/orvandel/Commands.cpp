/*
 * Dispatches "orvandel COMMAND ..." to one entry of a fixed table and turns what a command throws
 * into a one-line message and an exit code. RunOrvandel finds the command by exact name, answers a
 * --help anywhere after it before running anything, and otherwise passes on the remaining
 * arguments. Exit codes are 2 for a missing or unknown command, 1 for a ToolError or an allocation
 * failure, and whatever the command returns otherwise. StreamsBeside is the shared rule commands
 * use to keep their summary and warning lines out of any output that is written to standard output
 * or standard error.
 */
#include "tools/orvandel/Commands.h"

#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include <new>

const std::vector<Command>& AllCommands()
{
  // A function-local static, built on the first call and then shared; its order is the order
  // PrintUsage lists the commands in.
  static const std::vector<Command> commands = {
    {"model", kModelUsage, RunModelCommand},
    {"render", kRenderUsage, RunRenderCommand},
    {"params", kParamsUsage, RunParamsCommand},
    {"signal", kSignalUsage, RunSignalCommand},
    {"snapshot", kSnapshotUsage, RunSnapshotCommand},
  };
  return commands;
}

MessageStreams StreamsBeside(const std::vector<const OutputFile*>& outputs, std::ostream& out, std::ostream& err)
{
  // A character device (/dev/null, a terminal) takes the lines beside the
  // output without harm.
  bool summaryAway = false, outFile = false, errFile = false;
  // Example: output to a redirected standard output sets summaryAway and outFile, so the summary
  // moves to err. Output to a terminal sets summaryAway only, so the summary still leaves out, but
  // warnings may stay on err.
  for (const OutputFile* o : outputs) {
    if (!o)
      continue;
    summaryAway = summaryAway || o->IsStandardOutput();
    outFile = outFile || (o->IsStandardOutput() && !o->IsCharacterDevice());
    errFile = errFile || (o->IsStandardError() && !o->IsCharacterDevice());
  }
  if (outFile && errFile)
    throw ToolError("standard output and standard error both write the outputs, which leaves the messages nowhere to "
                    "go; nothing was written");
  // The summary leaves out whenever any output is standard output. Warnings leave err only when
  // standard error writes an output's file that is not a character device.
  return {summaryAway ? err : out, errFile ? out : err};
}

namespace {

void PrintUsage(std::ostream& err)
{
  err << "usage:\n";
  for (const Command& c : AllCommands())
    err << "  orvandel " << c.usage << "\n";
}

// Keeps a message to one line.
std::string OneLine(std::string text)
{
  // Example: "bad header\r\n" becomes "bad header" once the two breaks turn into spaces and the
  // trailing spaces are trimmed.
  for (char& c : text)
    if (c == '\n' || c == '\r')
      c = ' ';
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

} // namespace

int RunOrvandel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  // No arguments at all is a usage error (2). An explicit --help or -h is a success (0).
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(err);
    return args.empty() ? 2 : 0;
  }
  for (const Command& c : AllCommands()) {
    if (args[0] != c.name)
      continue;
    // Checked before run, so "model a.wav b.wav --help" prints the usage and touches no file. A
    // value such as "--gr -h" counts as a help request too.
    for (size_t i = 1; i < args.size(); ++i)
      if (args[i] == "--help" || args[i] == "-h") {
        out << "usage: orvandel " << c.usage << "\n";
        return 0;
      }
    try {
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    } catch (const ToolError& e) {
      // Errors may carry line breaks, for example from a path; OneLine keeps the report to a
      // single line. Exceptions other than these two propagate to the caller.
      err << "orvandel " << c.name << ": " << OneLine(e.what()) << "\n";
    } catch (const std::bad_alloc&) {
      err << "orvandel " << c.name << ": out of memory\n";
    }
    return 1;
  }
  // The name is shown through OneLine as well, since it is the user's raw text.
  err << "orvandel: unknown command '" << OneLine(args[0]) << "' (try orvandel --help)\n";
  return 2;
}
