#pragma once
// Compares a rendered image with a golden PNG. Channels may differ by a
// tolerance, a share of pixels may differ beyond it, and masked rectangles
// (text, whose rendering follows the installed font version) are ignored.
// On failure the actual image and a difference image are written next to
// the test's working directory (or ORV_GOLDEN_OUT_DIR). With the environment
// variable ORV_UPDATE_GOLDEN=1 the golden file is (re)written from the
// actual image instead.
#include <string>
#include <vector>
#include "framework/IPlugStructs.h"

class LICE_IBitmap;

struct GoldenOptions
{
  int channelTolerance = 2;        // per channel, 0..255
  double maxDifferingShare = 0.0;  // of the compared pixels, 0..1
  std::vector<IRECT> masks;        // ignored areas
};

struct GoldenStats
{
  bool sizeMatches = false;
  long compared = 0;   // pixels outside the masks
  long differing = 0;  // of those, differing beyond the tolerance
  int maxChannelDiff = 0;
};

// Pixel comparison; diff (optional) is resized and painted: differing
// pixels red, masked ones blue, the rest a dimmed grey of the actual image.
GoldenStats CompareImages(const LICE_IBitmap* actual, const LICE_IBitmap* expected,
                          const GoldenOptions& opts, LICE_IBitmap* diff = nullptr);

struct GoldenResult
{
  bool passed = false;
  bool updated = false;  // the golden file was written
  GoldenStats stats;
  std::string message;
};

GoldenResult CompareWithGolden(const LICE_IBitmap* actual, const std::string& goldenPath,
                               const GoldenOptions& opts = GoldenOptions());
