#pragma once
#include "tools/orvandel/OutputStream.h"

#include <memory>
#include <ostream>
#include <string>

class OutputFile;
struct sf_private_tag;  // libsndfile's SNDFILE

// The commands read, process and write a file this many frames at a time,
// or for a block size the most whole blocks that fit (one at least), so
// that their memory does not grow with the file.
constexpr int kChunkFrames = 16384;
int ChunkFrames(int block);

// A mono or stereo sample file at 8 kHz to 768 kHz, read from start to end
// as interleaved doubles. Any format libsndfile reads; integer formats come
// scaled to +-1. The file is opened once. A file whose data ends before its
// header says is read as far as it goes, and Warning() says so once that
// end is found; a header that gives no length promises nothing.
class AudioReader
{
public:
  // role ("input", "sidechain") names the file in the errors.
  AudioReader(const std::string& path, const char* role);
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  const std::string& Path() const { return mPath; }
  int SampleRate() const { return mSampleRate; }
  int Channels() const { return mChannels; }
  // The frames the header declares (a file cut short holds fewer); -1 where
  // it gives no length.
  long long DeclaredFrames() const { return mDeclared; }
  bool Seekable() const { return mSeekable; }

  // Reads up to `frames` frames; fewer only at the end of the data, none
  // after it.
  long long Read(double* samples, long long frames);
  bool AtEnd() const { return mAtEnd; }
  long long FramesRead() const { return mRead; }
  // Reads the rest; returns the frames the file holds.
  long long ReadToEnd();
  // Counts the frames the file holds, then starts again from its first
  // frame. Seekable files only.
  long long CountFrames();
  // The frames the file holds where that is known before reading it (a
  // file whose header counts its uncompressed data, or one counted); else -1.
  long long KnownFrames() const;

  // One line once the end was found short of the header, else empty.
  std::string Warning() const;

private:
  void Open();

  std::string mPath;
  std::string mRole;
  int mFd = -1;
  sf_private_tag* mFile = nullptr;
  int mSampleRate = 0;
  int mChannels = 0;
  long long mDeclared = 0;
  bool mSeekable = false;
  bool mPromisesMore = false;  // the header's data size exceeds the file
  bool mUncompressed = false;
  bool mCounted = false;
  long long mRead = 0;
  bool mAtEnd = false;
  long long mHeld = -1;        // frames the file holds, once known
};

// The input file and, optionally, a sidechain of the same rate and length,
// read in step. A sidechain of another length is refused on opening where
// the headers show it, otherwise as soon as the shorter file ends: a stream
// that goes on is not read to an end it may never have. The input's
// warning goes to err ("orvandel COMMAND: warning: ...") once its end is
// found.
class InputFiles
{
public:
  // No sidechain for a null sidechainPath.
  InputFiles(const std::string& inputPath, const std::string* sidechainPath, const char* command, std::ostream& err);

  const AudioReader& Input() const { return *mInput; }
  const AudioReader* Sidechain() const { return mSidechain.get(); }

  // Reads the next up to `frames` frames of the input and of the sidechain
  // (null without one); fewer only at the end, none after it. Throws when
  // one file ends before the other.
  long long Read(double* input, double* sidechain, long long frames);

private:
  void Warn();
  [[noreturn]] void ThrowLengths(const std::string& inputFrames, const std::string& sidechainFrames);

  std::unique_ptr<AudioReader> mInput, mSidechain;
  std::string mCommand;
  std::ostream& mErr;
  bool mWarned = false;
};

// A 32-bit float WAV with the given rate and channels, written into an
// output's temporary file as the frames come. The WAV format's 32-bit sizes
// hold a file of at most 4 GiB: frames past that fail the output instead of
// making a header that no longer says how long the file is.
class FloatWavWriter
{
public:
  // The largest file; tests lower it.
  static long long sMaxFileBytes;

  FloatWavWriter(const OutputFile& output, int sampleRate, int channels);
  ~FloatWavWriter();
  FloatWavWriter(const FloatWavWriter&) = delete;
  FloatWavWriter& operator=(const FloatWavWriter&) = delete;

  // Throws where `frames` frames would not fit, before any is written;
  // a negative count (a length not known) is not checked.
  void Expect(long long frames) const;
  // Appends interleaved frames.
  void Write(const double* samples, long long frames);
  // Completes the header and closes the file.
  void Close();

private:
  const OutputFile& mOutput;
  OutputStream mStream;
  sf_private_tag* mFile = nullptr;
  long long mBytes = 0;  // the header and the frames so far
  int mFrameBytes = 0;
};
