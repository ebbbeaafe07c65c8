// Draws the editor's 15 images into a folder (the repository's
// resources/img by default). The output depends only on this code and the
// installed Liberation Sans, so running it again gives the same files.
//   orv_imggen [OUTPUT_FOLDER]
#include <cstdio>
#include <filesystem>
#include <string>
#include "tools/imggen/Artwork.h"

namespace {

// Reports each file on stdout as "path WxH" once it is written, or on stderr when it cannot be
// written, so that one failed image does not stop the others.
bool Write(const std::string& folder, const char* name, const Canvas& c)
{
  const std::string path = folder + "/" + name;
  if (!c.WritePNG(path))
  {
    std::fprintf(stderr, "orv_imggen: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s %dx%d\n", path.c_str(), c.W(), c.H());
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  // With no argument the folder is the build-time ORV_IMAGE_FOLDER; arguments after the first are
  // ignored.
  const std::string folder = argc > 1 ? argv[1] : ORV_IMAGE_FOLDER;
  static const char* const kModels[] = { "VCA", "FET", "OPTO", "EXP." };
  static const char* const kFactors[] = { "1x", "2x", "4x" };
  static const char* const kSidechain[] = { "INT", "EXT" };
  // The error_code overload does not throw; a folder that cannot be made shows up as each Write
  // failing.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  // Write comes before "&& ok" so that it runs even after an earlier failure; "ok && Write(...)"
  // would short-circuit and skip the remaining images.
  ok = Write(folder, "bkg.png", Artwork::Background()) && ok;
  ok = Write(folder, "knob.png", Artwork::Knob()) && ok;
  ok = Write(folder, "big-knob.png", Artwork::BigKnob()) && ok;
  ok = Write(folder, "control-bkg.png", Artwork::Panel()) && ok;
  ok = Write(folder, "auto-btn.png", Artwork::Button("AUTO", false)) && ok;
  ok = Write(folder, "hiss-btn.png", Artwork::Button("HISS", false)) && ok;
  ok = Write(folder, "sidechainsel.png", Artwork::Selector(120, 32, kSidechain, 2)) && ok;
  ok = Write(folder, "bypass-btn.png", Artwork::Button("BYPASS", true)) && ok;
  ok = Write(folder, "ossel.png", Artwork::Selector(100, 32, kFactors, 3)) && ok;
  ok = Write(folder, "modesel.png", Artwork::Selector(240, 32, kModels, 4)) && ok;
  ok = Write(folder, "gain-reduction.png", Artwork::GainReduction()) && ok;
  ok = Write(folder, "gain-reduction-peak-hold.png", Artwork::GainReductionPeakHold()) && ok;
  ok = Write(folder, "zoom-in-btn.png", Artwork::ZoomButton(true)) && ok;
  ok = Write(folder, "zoom-out-btn.png", Artwork::ZoomButton(false)) && ok;
  ok = Write(folder, "wave-on-off.png", Artwork::WaveButton()) && ok;
  // Exit code 1 if any image failed, but every image was still attempted.
  return ok ? 0 : 1;
}
