#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

// One output file of a command, written in full before anything it names
// changes. The bytes go to a temporary file first; CommitAll then puts every
// output of the command in place together, or none of them:
// - a regular file (or a new one) is replaced by renaming the temporary file
//   onto it, in the same folder;
// - an existing file that is not a regular file (a device, a FIFO) is written
//   in place, its temporary file kept in the system's temporary folder;
// - a symbolic link is followed: its target is written, never the link. A
//   descriptor's link whose text names no path (/dev/stdout on a pipe) is
//   written in place through the name given.
// The temporary and backup names have a fixed length, so a target may have
// any name the file system takes. An existing target stays reachable under
// a backup name (a hard link, or a copy where none can be made) until every
// output is in place. Destroying an uncommitted object removes its temporary
// file, and so does a SIGINT, SIGTERM or SIGHUP, which also puts back what a
// commit had replaced before the process dies of the signal; a FIFO whose
// reader goes away fails the commit (EPIPE) instead of killing the process.
// Failures throw ToolError naming the output and the system's reason.
class OutputFile
{
public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return mPath; }
  // Whether the output is the file the process's standard output writes
  // (as /dev/stdout names it), so that nothing else should go there.
  bool IsStandardOutput() const { return mStandardOutput; }
  // Where the content is written before the commit.
  const std::string& TemporaryPath() const { return mTemporary; }

  // Throws the failure of a writer of TemporaryPath(); errnoValue 0 when it
  // gave no reason.
  [[noreturn]] void Fail(int errnoValue) const;

  // Puts every output in place. When one fails, those already in place are
  // restored to what they were and the failure is thrown.
  static void CommitAll(const std::vector<OutputFile*>& outputs);

  // Throws when an output names an input (same device and inode, whatever
  // the path) or two outputs name the same file (for new files: the same
  // name in the same folder, whatever the path). Empty paths are skipped.
  static void CheckDistinct(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

  // The call that keeps an existing target reachable while the outputs are
  // put in place (link(2)); tests replace it to see what happens where hard
  // links cannot be made.
  static int (*sMakeHardLink)(const char* existing, const char* backup);

private:
  std::string KeepBackup() const;
  void PutInPlace();
  void WriteThrough() const;

  std::string mPath;       // as given
  std::string mTarget;     // symbolic links followed
  std::string mTemporary;
  bool mInPlace = false;   // an existing device or FIFO
  bool mStandardOutput = false;
  int mUndo = -1;          // this output's entry of the interrupt table
};
