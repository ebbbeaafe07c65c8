#include "tools/orvandel/AudioFile.h"

#include "tools/orvandel/TemporaryOutput.h"
#include "tools/orvandel/ToolError.h"

#include <sndfile.h>

#include <limits>

AudioFile AudioFile::Read(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    throw ToolError("cannot read '" + path + "': " + sf_strerror(nullptr));
  AudioFile audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  audio.frames = info.frames;
  if (info.channels < 1 || info.frames < 0 ||
      static_cast<unsigned long long>(info.frames) * info.channels > std::numeric_limits<int>::max() / 2u) {
    sf_close(file);
    throw ToolError("cannot read '" + path + "': unsupported size");
  }
  audio.samples.assign(static_cast<size_t>(info.frames) * info.channels, 0.0);
  const sf_count_t got = sf_readf_double(file, audio.samples.data(), info.frames);
  sf_close(file);
  if (got != info.frames)
    throw ToolError("cannot read '" + path + "': file ends early");
  return audio;
}

void AudioFile::WriteFloatWav(TemporaryOutput& output) const
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open_fd(output.ReleaseDescriptor(), SFM_WRITE, &info, SF_TRUE);
  if (!file)
    throw ToolError(std::string("cannot write WAV: ") + sf_strerror(nullptr));
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  const int closed = sf_close(file);
  if (written != frames || closed != 0)
    throw ToolError("cannot write '" + output.TemporaryPath() + "'");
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
