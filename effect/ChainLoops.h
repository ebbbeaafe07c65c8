#pragma once
// The effect's own passes over a block, several frames at a time: the main
// input into the interleaved working buffer with its gain (and the
// detector's checked copy), the working buffer out to the host's channels
// with the output gain, each with the peak search of its waveform trace.
// Each gives exactly the results of the plain per-frame loops; the AVX2
// forms run where the processor has them.

// The first largest finite |v| of the values searched; peak keeps its
// sign. absPeak 0: none (peak 0).
struct TracePeak
{
  double peak = 0.0;
  double absPeak = 0.0;
};

// work = (inL, inR) x gain, interleaved, with |x| above limit clipped to it
// and non-finite samples 0; when checked is set, also checked = (inL, inR)
// interleaved and checked alike. Returns the peak of v = (l + r) / 2 of the
// samples with their gain before the check.
TracePeak InputPass(const double* inL, const double* inR, int nFrames, double gain, double* work, double limit,
                    double* checked);

// outL / outR = the working buffer's channels x gain (a null channel is
// skipped). Returns the peak of v = (l + r) / 2 of work.
TracePeak OutputPass(const double* work, int nFrames, double gain, double* outL, double* outR);

// checked = (l, r) interleaved, clipped and cleared as above.
void InterleaveChecked(const double* l, const double* r, int nFrames, double limit, double* checked);

// mono = (left + right) / 2 of the interleaved frames.
void MonoOfFrames(const double* frames, int nFrames, double* mono);
