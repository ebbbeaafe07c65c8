#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

// One output file of a command, written in full before anything it names
// changes. The bytes go to a temporary file first; CommitAll then puts every
// output of the command in place together, or none of them:
// - a regular file (or a new one) is replaced by renaming the temporary file
//   onto it, in the same folder, which the object holds open from the start:
//   a folder moved away meanwhile fails the commit and keeps nothing of the
//   run wherever it went;
// - an existing file that is not a regular file (a device, a FIFO) is written
//   in place, its temporary file kept in the system's temporary folder;
// - a symbolic link is followed: its target is written, never the link. A
//   descriptor's link (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is not: the
//   file that descriptor has open is written in place, through the
//   process's own descriptor where it is one of ours (a socket can only be
//   written so). A descriptor open for reading only is refused at once.
// The temporary and backup names have a fixed length, so a target may have
// any name the file system takes. An existing target stays reachable under
// a backup name (a hard link, or a copy where none can be made) until every
// output is in place. Destroying an uncommitted object removes its temporary
// file, and so does a SIGINT, SIGTERM, SIGHUP or SIGPIPE, which also puts
// back what a commit had replaced before the process dies of the signal; a
// FIFO whose reader goes away fails the commit (EPIPE) instead, and a file
// size limit fails the write (EFBIG) instead of killing the process.
// Failures throw ToolError naming the output and the system's reason.
class OutputFile
{
public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return mPath; }
  // Whether the output is the file the process's standard output (or
  // standard error) writes, so that nothing else should go there.
  bool IsStandardOutput() const { return mStandardOutput; }
  bool IsStandardError() const { return mStandardError; }
  // A character device (/dev/null, a terminal): what else goes there does
  // not spoil a file.
  bool IsCharacterDevice() const { return mCharacterDevice; }
  // Where the content is written before the commit.
  std::string TemporaryPath() const;
  // The temporary file opened for writing, emptied; -1 with errno set.
  int OpenTemporary() const;

  // Throws the failure of a writer of the temporary file; errnoValue 0 when
  // it gave no reason.
  [[noreturn]] void Fail(int errnoValue) const;

  // Puts every output in place. When one fails, those already in place are
  // restored to what they were and the failure is thrown.
  static void CommitAll(const std::vector<OutputFile*>& outputs);

  // Throws when an output names an input (same device and inode, whatever
  // the path) or two outputs name the same file (for new files: the same
  // name in the same folder, whatever the path). Empty paths are skipped.
  static void CheckDistinct(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

  // The call that keeps an existing target reachable while the outputs are
  // put in place (linkat(2) within the folder); tests replace it to see what
  // happens where hard links cannot be made.
  static int (*sMakeHardLink)(int folder, const char* existing, const char* backup);

private:
  std::string KeepBackup() const;
  void PutInPlace();
  void WriteThrough() const;

  std::string mPath;            // as given
  std::string mTarget;          // symbolic links followed
  std::string mFolderPath;      // the folder mTarget is in, or where an in-place output's temporary file is
  std::string mName;            // mTarget's name in its folder
  std::string mTemporary;       // the temporary file's name in mFolder
  int mFolder = -1;             // mFolderPath, held open
  int mDescriptor = -1;         // a duplicate of our own descriptor that mPath names
  bool mInPlace = false;        // an existing device, FIFO or descriptor's file
  bool mStandardOutput = false;
  bool mStandardError = false;
  bool mCharacterDevice = false;
  int mUndo = -1;               // this output's entry of the interrupt table
};
