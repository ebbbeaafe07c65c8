#include "tools/orvandel/AudioFile.h"

#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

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

// Memory as libsndfile's file, for writing a WAV into bytes.
struct MemoryFile
{
  std::vector<char> bytes;
  sf_count_t position = 0;

  static sf_count_t Length(void* self) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size()); }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self)
  {
    MemoryFile& m = *static_cast<MemoryFile*>(self);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.position : Length(self);
    if (base + offset < 0) return -1;
    m.position = base + offset;
    return m.position;
  }
  static sf_count_t Read(void* out, sf_count_t count, void* self)
  {
    MemoryFile& m = *static_cast<MemoryFile*>(self);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, Length(self) - m.position));
    std::memcpy(out, m.bytes.data() + m.position, static_cast<size_t>(n));
    m.position += n;
    return n;
  }
  static sf_count_t Write(const void* in, sf_count_t count, void* self)
  {
    MemoryFile& m = *static_cast<MemoryFile*>(self);
    const size_t end = static_cast<size_t>(m.position + count);
    if (end > m.bytes.size()) m.bytes.resize(end);
    std::memcpy(m.bytes.data() + m.position, in, static_cast<size_t>(count));
    m.position += count;
    return count;
  }
  static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->position; }
};

} // namespace

AudioFile AudioFile::Read(const std::string& path)
{
  // The system's reason when the file itself cannot be opened.
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe)
    throw ToolError("cannot read '" + path + "': " + std::strerror(errno));
  std::fclose(probe);

  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    throw ToolError("'" + path + "' is not a supported or intact audio file");
  AudioFile audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  audio.frames = info.frames;
  if (info.channels < 1 || info.frames < 0 ||
      static_cast<unsigned long long>(info.frames) * info.channels > std::numeric_limits<int>::max() / 2u) {
    sf_close(file);
    throw ToolError("cannot read '" + path + "': unsupported size");
  }
  const bool promisesMore = HeaderPromisesMore(file);
  audio.samples.assign(static_cast<size_t>(info.frames) * info.channels, 0.0);
  const sf_count_t got = sf_readf_double(file, audio.samples.data(), info.frames);
  sf_close(file);
  if (got < 0)
    throw ToolError("'" + path + "' is not a supported or intact audio file");
  if (got != info.frames || promisesMore) {
    audio.frames = got;
    audio.samples.resize(static_cast<size_t>(got) * info.channels);
    audio.warning = "'" + path + "' ends before its header says; processing the " + std::to_string(got) +
                    " frames it holds";
  }
  return audio;
}

void AudioFile::WriteFloatWav(OutputFile& output) const
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  MemoryFile memory;
  SF_VIRTUAL_IO io{MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write, MemoryFile::Tell};
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  if (!file)
    throw ToolError("cannot write '" + output.Path() + "': " + sf_strerror(nullptr));
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  const int closed = sf_close(file);
  if (written != frames || closed != 0)
    throw ToolError("cannot write '" + output.Path() + "': the WAV encoder failed");
  output.Write(memory.bytes.data(), memory.bytes.size());
}

AudioFile AudioFile::ReadChecked(const std::string& path, const char* role)
{
  constexpr int kMinRate = 8000;
  constexpr int kMaxRate = 768000;
  AudioFile audio = Read(path);
  if (audio.channels != 1 && audio.channels != 2)
    throw ToolError(std::string(role) + " '" + path + "' has " + std::to_string(audio.channels) +
                    " channels (1 or 2 supported)");
  if (audio.sampleRate < kMinRate || audio.sampleRate > kMaxRate)
    throw ToolError(std::string(role) + " '" + path + "' has an unsupported sample rate of " +
                    std::to_string(audio.sampleRate) + " Hz");
  return audio;
}

AudioFile AudioFile::ReadSidechain(const std::string& path, const AudioFile& input)
{
  AudioFile sidechain = ReadChecked(path, "sidechain");
  if (sidechain.sampleRate != input.sampleRate)
    throw ToolError("sidechain '" + path + "' runs at " + std::to_string(sidechain.sampleRate) +
                    " Hz, the input at " + std::to_string(input.sampleRate) + " Hz");
  if (sidechain.frames != input.frames)
    throw ToolError("sidechain '" + path + "' has " + std::to_string(sidechain.frames) + " frames, the input " +
                    std::to_string(input.frames));
  return sidechain;
}
