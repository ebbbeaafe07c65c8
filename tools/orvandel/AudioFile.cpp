#include "tools/orvandel/AudioFile.h"

#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Whether libsndfile's log of an opened file says its sample data chunk
// (WAV "data", AIFF "SSND") is shorter than the header declares; libsndfile
// then reads what there is without an error.
bool HeaderPromisesMore(SNDFILE* file)
{
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log - 1);
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if ((line.rfind("data", 0) == 0 || line.rfind("SSND", 0) == 0) && line.find("(should be") != std::string::npos)
      return true;
  return false;
}

std::string NotIntact(const std::string& path)
{
  return "'" + path + "' is not a supported or intact audio file";
}

// libsndfile's file as an OutputStream.
sf_count_t StreamLength(void* stream)
{
  return static_cast<OutputStream*>(stream)->Length();
}

sf_count_t StreamSeek(sf_count_t offset, int whence, void* stream)
{
  OutputStream& s = *static_cast<OutputStream*>(stream);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.Position() : s.Length();
  return s.Seek(base + offset) ? s.Position() : -1;
}

sf_count_t StreamRead(void*, sf_count_t, void*)
{
  return 0;  // written only
}

sf_count_t StreamWrite(const void* data, sf_count_t count, void* stream)
{
  return static_cast<OutputStream*>(stream)->Write(data, static_cast<size_t>(count)) ? count : 0;
}

sf_count_t StreamTell(void* stream)
{
  return static_cast<OutputStream*>(stream)->Position();
}

} // namespace

int ChunkFrames(int block)
{
  return std::max(1, kChunkFrames / block) * block;
}

AudioReader::AudioReader(const std::string& path, const char* role) : mPath(path), mRole(role)
{
  // Opened once: a FIFO's writer meets one reader, and the system's reason
  // is given when the file itself cannot be opened.
  mFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (mFd < 0)
    throw ToolError("cannot read '" + path + "': " + std::strerror(errno));
  try {
    Open();
  } catch (...) {
    close(mFd);
    throw;
  }
}

void AudioReader::Open()
{
  constexpr int kMinRate = 8000;
  constexpr int kMaxRate = 768000;
  // A length no file could hold is a header's way of saying it does not
  // know (a FLAC whose encoder wrote to a pipe, Ogg or an AU stream read
  // from a pipe).
  constexpr long long kUnknownLength = 1LL << 57;
  SF_INFO info{};
  mFile = sf_open_fd(mFd, SFM_READ, &info, SF_FALSE);
  if (!mFile)
    throw ToolError(NotIntact(mPath));
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  mDeclared = info.frames >= kUnknownLength ? -1 : info.frames;
  mSeekable = info.seekable != 0;
  mPromisesMore = HeaderPromisesMore(mFile);
  // Uncompressed samples: libsndfile counts the frames the data holds.
  const int sub = info.format & SF_FORMAT_SUBMASK;
  mUncompressed = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC &&
                  (sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 ||
                   sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT ||
                   sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_ULAW || sub == SF_FORMAT_ALAW);
  std::string failure;
  if (mChannels != 1 && mChannels != 2)
    failure = mRole + " '" + mPath + "' has " + std::to_string(mChannels) + " channels (1 or 2 supported)";
  else if (mSampleRate < kMinRate || mSampleRate > kMaxRate)
    failure = mRole + " '" + mPath + "' has an unsupported sample rate of " + std::to_string(mSampleRate) + " Hz";
  if (!failure.empty()) {
    sf_close(mFile);
    mFile = nullptr;
    throw ToolError(failure);
  }
}

AudioReader::~AudioReader()
{
  if (mFile)
    sf_close(mFile);
  close(mFd);
}

long long AudioReader::Read(double* samples, long long frames)
{
  if (mAtEnd || frames <= 0)
    return 0;
  const sf_count_t got = sf_readf_double(mFile, samples, frames);
  if (got < 0)
    throw ToolError(NotIntact(mPath));
  mRead += got;
  if (got < frames) {
    mAtEnd = true;
    mHeld = mRead;
  }
  return got;
}

long long AudioReader::ReadToEnd()
{
  std::vector<double> scratch(static_cast<size_t>(kChunkFrames) * mChannels);
  while (!mAtEnd)
    Read(scratch.data(), kChunkFrames);
  return mRead;
}

long long AudioReader::CountFrames()
{
  const long long held = ReadToEnd();
  // Opened anew on the same descriptor rather than sought back: a FLAC cut
  // short refuses the seek.
  sf_close(mFile);
  mFile = nullptr;
  if (lseek(mFd, 0, SEEK_SET) != 0)
    throw ToolError(NotIntact(mPath));
  const int rate = mSampleRate, channels = mChannels;
  Open();
  if (mSampleRate != rate || mChannels != channels)
    throw ToolError(NotIntact(mPath));
  mRead = 0;
  mAtEnd = false;
  mCounted = true;
  return held;
}

long long AudioReader::KnownFrames() const
{
  if (mCounted)
    return mHeld;
  return mSeekable && mUncompressed && mDeclared >= 0 ? mDeclared : -1;
}

std::string AudioReader::Warning() const
{
  if (mHeld < 0 || (mDeclared < 0 && !mPromisesMore) || (mHeld == mDeclared && !mPromisesMore))
    return std::string();
  return "'" + mPath + "' ends before its header says; processing the " + std::to_string(mHeld) + " frames it holds";
}

InputFiles::InputFiles(const std::string& inputPath, const std::string* sidechainPath, const char* command,
                       std::ostream& err)
  : mInput(std::make_unique<AudioReader>(inputPath, "input")), mCommand(command), mErr(err)
{
  if (!sidechainPath)
    return;
  mSidechain = std::make_unique<AudioReader>(*sidechainPath, "sidechain");
  if (mSidechain->SampleRate() != mInput->SampleRate())
    throw ToolError("sidechain '" + *sidechainPath + "' runs at " + std::to_string(mSidechain->SampleRate()) +
                    " Hz, the input at " + std::to_string(mInput->SampleRate()) + " Hz");
  // Headers that disagree (or do not say) are checked against what the
  // files hold; files that cannot be read twice (pipes) are compared as
  // they end.
  const bool headersAgree = mInput->DeclaredFrames() >= 0 && mSidechain->DeclaredFrames() == mInput->DeclaredFrames();
  if (!headersAgree && mInput->Seekable() && mSidechain->Seekable()) {
    const long long inputFrames = mInput->CountFrames();
    Warn();
    const long long sidechainFrames = mSidechain->CountFrames();
    if (sidechainFrames != inputFrames)
      ThrowLengths(std::to_string(inputFrames), std::to_string(sidechainFrames));
  }
}

long long InputFiles::Read(double* input, double* sidechain, long long frames)
{
  const long long n = mInput->Read(input, frames);
  if (mInput->AtEnd())
    Warn();
  if (!mSidechain)
    return n;
  const long long k = mSidechain->Read(sidechain, frames);
  if (k != n) {
    // One file ended before the other. The longer is counted to its end
    // where it has one (a file); a stream may never end, and has at least
    // the frames read so far.
    AudioReader& longer = k < n ? *mInput : *mSidechain;
    const bool counted = longer.AtEnd() || longer.Seekable();
    const std::string length = counted ? std::to_string(longer.ReadToEnd())
                                       : "at least " + std::to_string(longer.FramesRead());
    Warn();
    if (k < n)
      ThrowLengths(length, std::to_string(mSidechain->FramesRead()));
    ThrowLengths(std::to_string(mInput->FramesRead()), length);
  }
  return n;
}

void InputFiles::Warn()
{
  const std::string warning = mInput->Warning();
  if (mWarned || warning.empty())
    return;
  mErr << "orvandel " << mCommand << ": warning: " << warning << "\n";
  mWarned = true;
}

void InputFiles::ThrowLengths(const std::string& inputFrames, const std::string& sidechainFrames)
{
  throw ToolError("sidechain '" + mSidechain->Path() + "' has " + sidechainFrames + " frames, the input " +
                  inputFrames);
}

// The RIFF chunk's 32-bit size counts all but its first 8 bytes.
long long FloatWavWriter::sMaxFileBytes = 0xFFFFFFFFLL + 8;

FloatWavWriter::FloatWavWriter(const OutputFile& output, int sampleRate, int channels)
  : mOutput(output), mStream(output), mFrameBytes(4 * channels)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SF_VIRTUAL_IO io{StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};
  mFile = sf_open_virtual(&io, SFM_WRITE, &info, &mStream);
  if (!mFile) {
    mStream.ThrowIfFailed();
    throw ToolError("cannot write '" + output.Path() + "': " + sf_strerror(nullptr));
  }
  mBytes = mStream.Length();  // the header, written on opening
}

FloatWavWriter::~FloatWavWriter()
{
  if (mFile)
    sf_close(mFile);
}

void FloatWavWriter::Expect(long long frames) const
{
  if (frames >= 0 && frames > (sMaxFileBytes - mBytes) / mFrameBytes)
    throw ToolError("cannot write '" + mOutput.Path() + "': a WAV file holds at most 4 GiB, and the output is longer");
}

void FloatWavWriter::Write(const double* samples, long long frames)
{
  Expect(frames);
  mBytes += frames * mFrameBytes;
  const sf_count_t written = sf_writef_double(mFile, samples, frames);
  mStream.ThrowIfFailed();
  if (written != frames)
    throw ToolError("cannot write '" + mOutput.Path() + "': the WAV encoder failed");
}

void FloatWavWriter::Close()
{
  const int closed = sf_close(mFile);
  mFile = nullptr;
  mStream.Close();
  if (closed != 0)
    throw ToolError("cannot write '" + mOutput.Path() + "': the WAV encoder failed");
}
