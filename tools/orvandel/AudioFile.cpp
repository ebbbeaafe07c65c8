#include "tools/orvandel/AudioFile.h"

#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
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

AudioReader::AudioReader(const std::string& path, const char* role) : mPath(path)
{
  constexpr int kMinRate = 8000;
  constexpr int kMaxRate = 768000;
  // The system's reason when the file itself cannot be opened.
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe)
    throw ToolError("cannot read '" + path + "': " + std::strerror(errno));
  std::fclose(probe);

  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!mFile)
    throw ToolError(NotIntact(path));
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  mDeclared = info.frames;
  mSeekable = info.seekable != 0;
  mPromisesMore = HeaderPromisesMore(mFile);
  std::string failure;
  if (mChannels != 1 && mChannels != 2)
    failure = std::string(role) + " '" + path + "' has " + std::to_string(mChannels) + " channels (1 or 2 supported)";
  else if (mSampleRate < kMinRate || mSampleRate > kMaxRate)
    failure = std::string(role) + " '" + path + "' has an unsupported sample rate of " + std::to_string(mSampleRate) +
              " Hz";
  if (!failure.empty()) {
    sf_close(mFile);
    throw ToolError(failure);
  }
}

AudioReader::~AudioReader()
{
  sf_close(mFile);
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
  if (sf_seek(mFile, 0, SEEK_SET) != 0)
    throw ToolError(NotIntact(mPath));
  mRead = 0;
  mAtEnd = false;
  return held;
}

std::string AudioReader::Warning() const
{
  if (mHeld < 0 || (mHeld == mDeclared && !mPromisesMore))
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
  // Headers that disagree are checked against what the files hold; files
  // that cannot be read twice (pipes) are compared as they end.
  if (mSidechain->DeclaredFrames() != mInput->DeclaredFrames() && mInput->Seekable() && mSidechain->Seekable()) {
    const long long inputFrames = mInput->CountFrames();
    Warn();
    const long long sidechainFrames = mSidechain->CountFrames();
    if (sidechainFrames != inputFrames)
      ThrowLengths(inputFrames, sidechainFrames);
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
    const long long inputFrames = mInput->ReadToEnd();
    Warn();
    ThrowLengths(inputFrames, mSidechain->ReadToEnd());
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

void InputFiles::ThrowLengths(long long inputFrames, long long sidechainFrames)
{
  throw ToolError("sidechain '" + mSidechain->Path() + "' has " + std::to_string(sidechainFrames) +
                  " frames, the input " + std::to_string(inputFrames));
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

void FloatWavWriter::Write(const double* samples, long long frames)
{
  if (mBytes + frames * mFrameBytes > sMaxFileBytes)
    throw ToolError("cannot write '" + mOutput.Path() + "': a WAV file holds at most 4 GiB, and the output is longer");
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
