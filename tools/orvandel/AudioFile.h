#pragma once
#include <string>
#include <vector>

class OutputFile;

// A whole sample file in memory: interleaved samples as doubles.
class AudioFile
{
public:
  // Any format libsndfile reads; integer formats come scaled to +-1. A file
  // whose data ends before its header says is read as far as it goes, and
  // `warning` says so.
  static AudioFile Read(const std::string& path);

  // Read, refusing anything but mono or stereo at 8 kHz to 768 kHz; role
  // ("input", "sidechain") names the file in the error.
  static AudioFile ReadChecked(const std::string& path, const char* role);

  // A sidechain file, checked as above and against the input's rate and length.
  static AudioFile ReadSidechain(const std::string& path, const AudioFile& input);

  // Writes 32-bit float WAV into an output (not yet committed).
  void WriteFloatWav(OutputFile& output) const;

  int sampleRate = 0;
  int channels = 0;
  long long frames = 0;
  std::vector<double> samples;
  std::string warning;  // one line, or empty
};
