#pragma once
#include <ostream>
#include <string>
#include <vector>

// One subcommand of the orvandel tool. run receives the arguments after the
// subcommand's name and returns the exit code; it reports failures by
// throwing ToolError and writes warnings, one line each, on err.
struct Command
{
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// The subcommands, in the order the usage text lists them.
const std::vector<Command>& AllCommands();

// Runs "orvandel ARGS...": dispatches to a subcommand, prints a failure as
// one line on err and returns non-zero for it. "orvandel COMMAND --help"
// prints that command's usage on out.
int RunOrvandel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

class OutputFile;

// Where a command's lines go beside its outputs: the summary to out and the
// warnings to err, each moved to the other stream where its own writes an
// output's file, so that the file receives the output alone. Throws where
// both streams write outputs' files. Null outputs are skipped.
struct MessageStreams
{
  std::ostream& summary;
  std::ostream& warnings;
};
MessageStreams StreamsBeside(const std::vector<const OutputFile*>& outputs, std::ostream& out, std::ostream& err);

// Implemented by ModelCommand.cpp.
int RunModelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kModelUsage;

// Implemented by RenderCommand.cpp, ParamsCommand.cpp and SignalCommand.cpp.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kRenderUsage;
int RunParamsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kParamsUsage;
int RunSignalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kSignalUsage;

// Implemented by SnapshotCommand.cpp.
int RunSnapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kSnapshotUsage;
