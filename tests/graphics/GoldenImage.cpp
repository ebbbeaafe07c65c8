/*
 * Compares a rendered bitmap pixel by pixel with a golden PNG, or rewrites the PNG from the bitmap
 * when ORV_UPDATE_GOLDEN is set. CompareWithGolden loads the golden file, has CompareImages count
 * masked, compared and differing pixels while painting a memory diff bitmap, and passes when sizes
 * match and the differing share is within the limit. On failure it writes <name>.actual.png and
 * <name>.diff.png under ORV_GOLDEN_OUT_DIR, or the working directory, and builds a message.
 */
#include "tests/graphics/GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include "platform/lice/lice.h"

namespace {

bool Masked(const GoldenOptions& opts, int x, int y)
{
  for (const IRECT& r : opts.masks)
    if (r.Contains(x, y)) return true;
  return false;
}

// Largest absolute difference over all four 8-bit channels, alpha included: (102,100,100,255)
// against (100,100,100,255) gives 2.
int ChannelDiff(LICE_pixel a, LICE_pixel b)
{
  int m = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const int d = std::abs((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff));
    if (d > m) m = d;
  }
  return m;
}

std::string BaseName(const std::string& path)
{
  const size_t slash = path.find_last_of("/\\");
  // Directory and last extension are dropped: "golden/editor-scene.png" becomes "editor-scene".
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

GoldenStats CompareImages(const LICE_IBitmap* actual, const LICE_IBitmap* expected,
                          const GoldenOptions& opts, LICE_IBitmap* diff)
{
  GoldenStats s;
  // A null image yields default stats, whose false sizeMatches fails the comparison.
  if (!actual || !expected) return s;
  const int w = actual->getWidth(), h = actual->getHeight();
  s.sizeMatches = w == expected->getWidth() && h == expected->getHeight();
  if (!s.sizeMatches) return s;
  // If the diff cannot be resized it is not painted at all, rather than written at the wrong size.
  if (diff && !diff->resize(w, h)) diff = nullptr;
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      // Rows are addressed by row span, which may exceed the width.
      const LICE_pixel a = actual->getBits()[y * actual->getRowSpan() + x];
      const LICE_pixel e = expected->getBits()[y * expected->getRowSpan() + x];
      LICE_pixel out;
      if (Masked(opts, x, y))
        out = LICE_RGBA(0, 0, 160, 255);
      else
      {
        ++s.compared;
        const int d = ChannelDiff(a, e);
        if (d > s.maxChannelDiff) s.maxChannelDiff = d;
        // The tolerance is inclusive: a difference equal to it still counts as matching.
        if (d > opts.channelTolerance)
        {
          ++s.differing;
          out = LICE_RGBA(255, 0, 0, 255);
        }
        else
        {
          // Dividing the channel sum by 6 gives half the mean, so (100,100,100) paints as 50 grey.
          const int grey = (LICE_GETR(a) + LICE_GETG(a) + LICE_GETB(a)) / 6;
          out = LICE_RGBA(grey, grey, grey, 255);
        }
      }
      if (diff) diff->getBits()[y * diff->getRowSpan() + x] = out;
    }
  }
  return s;
}

GoldenResult CompareWithGolden(const LICE_IBitmap* actual, const std::string& goldenPath,
                               const GoldenOptions& opts)
{
  GoldenResult r;
  const char* update = std::getenv("ORV_UPDATE_GOLDEN");
  // Any non-empty value other than "0" switches to update mode; no comparison is then made.
  if (update && *update && std::strcmp(update, "0") != 0)
  {
    r.updated = LICE_WritePNG(goldenPath.c_str(), actual);
    r.passed = r.updated;
    r.message = r.updated ? "golden written: " + goldenPath : "cannot write golden " + goldenPath;
    return r;
  }

  std::unique_ptr<LICE_IBitmap> expected(LICE_LoadPNG(goldenPath.c_str()));
  if (!expected)
  {
    r.message = "golden image missing or unreadable: " + goldenPath + " (ORV_UPDATE_GOLDEN=1 writes it)";
    return r;
  }
  LICE_MemBitmap diff;
  r.stats = CompareImages(actual, expected.get(), opts, &diff);
  // With every pixel masked the share is 0, so only the size decides.
  const double share = r.stats.compared ? (double) r.stats.differing / (double) r.stats.compared : 0.0;
  // One differing pixel of 100 gives 0.01, which passes only when maxDifferingShare is at least
  // 0.01.
  r.passed = r.stats.sizeMatches && share <= opts.maxDifferingShare;
  if (r.passed) return r;

  const char* dir = std::getenv("ORV_GOLDEN_OUT_DIR");
  std::string prefix = (dir && *dir) ? std::string(dir) + "/" : std::string();
  prefix += BaseName(goldenPath);
  LICE_WritePNG((prefix + ".actual.png").c_str(), actual);
  // The diff is written only when sizes matched, since CompareImages leaves it unpainted
  // otherwise.
  if (r.stats.sizeMatches) LICE_WritePNG((prefix + ".diff.png").c_str(), &diff);
  char buf[256];
  if (!r.stats.sizeMatches)
    std::snprintf(buf, sizeof(buf), "size differs from the golden image (%dx%d vs %dx%d)",
                  actual ? actual->getWidth() : 0, actual ? actual->getHeight() : 0,
                  expected->getWidth(), expected->getHeight());
  else
    std::snprintf(buf, sizeof(buf), "%ld of %ld pixels differ by more than %d (largest %d); see %s.diff.png",
                  r.stats.differing, r.stats.compared, opts.channelTolerance, r.stats.maxChannelDiff,
                  prefix.c_str());
  r.message = buf;
  return r;
}
