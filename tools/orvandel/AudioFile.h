#pragma once
#include <string>
#include <vector>

class TemporaryOutput;

// A whole sample file in memory: interleaved samples as doubles.
class AudioFile
{
public:
  // Any format libsndfile reads; integer formats come scaled to +-1.
  static AudioFile Read(const std::string& path);

  // Read, refusing anything but mono or stereo at 8 kHz to 768 kHz; role
  // ("input", "sidechain") names the file in the error.
  static AudioFile ReadChecked(const std::string& path, const char* role);

  // A sidechain file, checked as above and against the input's rate and length.
  static AudioFile ReadSidechain(const std::string& path, const AudioFile& input);

  // Writes 32-bit float WAV into a temporary output (not yet committed).
  void WriteFloatWav(TemporaryOutput& output) const;

  int sampleRate = 0;
  int channels = 0;
  long long frames = 0;
  std::vector<double> samples;
};
