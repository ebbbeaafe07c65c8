#pragma once
#include <string>
#include <vector>

class OutputFile;

// An output's content written into its temporary file as it is made, through
// a buffer. A failed write keeps the system's reason (the first errno) and
// makes every later write fail too; ThrowIfFailed and Close throw it as the
// output's failure ("cannot write 'PATH': reason").
class OutputStream
{
public:
  // Opens the output's temporary file, emptied.
  explicit OutputStream(const OutputFile& output);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Writes at the current position; false once a write has failed.
  bool Write(const void* data, size_t size);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Moves the position to a byte offset from the start.
  bool Seek(long long position);
  long long Position() const { return mStart + static_cast<long long>(mBuffer.size()); }
  long long Length() const;

  void ThrowIfFailed() const;
  // Writes what is buffered and closes the file; throws the first failure.
  void Close();

private:
  bool Flush();

  const OutputFile& mOutput;
  int mFd = -1;
  int mError = 0;            // errno of the first failure
  long long mStart = 0;      // file offset of mBuffer's first byte
  long long mLength = 0;     // bytes in the file, not counting mBuffer
  std::vector<char> mBuffer;
};
