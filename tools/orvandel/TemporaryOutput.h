#pragma once
#include <string>

// An output file written under a temporary name in the target's folder and
// renamed onto the target by Commit(), so a failed run leaves no partial
// file. Destroying an uncommitted object removes the temporary file.
class TemporaryOutput
{
public:
  explicit TemporaryOutput(const std::string& target);
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Descriptor of the open temporary file; ownership passes to the caller,
  // who must close it before Commit().
  int ReleaseDescriptor();
  const std::string& TemporaryPath() const { return mTemporary; }

  void Commit();

private:
  std::string mTarget;
  std::string mTemporary;
  int mFd = -1;
  bool mCommitted = false;
};
