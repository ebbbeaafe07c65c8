// orvandel snapshot: the editor drawn off-screen into a PNG file, with the
// given parameter values and, optionally, after a sample file went through
// the effect so the meter and the traces show.
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/ParamSettings.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include "effect/DravoltOrvandel.h"
#include "effect/EditorLayout.h"
#include "graphics/IBitmapControl.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/lice/lice.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cerrno>

// Quoted in the error when OUT.png is not the only positional argument.
const char* const kSnapshotUsage = "snapshot OUT.png [--set NAME=VALUE]... [--render IN]";

namespace {

// Block size used both for the first PrepareToPlay and for the slices in RenderFile.
constexpr int kBlock = 512;

// Runs the file through the effect, as a mono or stereo main input.
void RenderFile(DravoltOrvandel& plug, const std::string& path, std::ostream& err)
{
  // nullptr means no sidechain, so only the main file is read.
  InputFiles files(path, nullptr, "snapshot", err);
  const int nCh = files.Input().Channels();
  // Uses the same channel count for input and output, so a mono file runs as 1-1 and a stereo file
  // as 2-2.
  if (!plug.SetChannelConfiguration(nCh, nCh))
    throw ToolError("no channel configuration for " + std::to_string(nCh) + " channels");
  // Prepared again at the file's rate once the channel configuration is set, so processing runs at
  // that rate from the first block.
  plug.PrepareToPlay(files.Input().SampleRate(), kBlock);

  const int chunk = ChunkFrames(kBlock);
  std::vector<double> file((size_t) chunk * nCh);
  std::vector<std::vector<double>> in(nCh, std::vector<double>(chunk)), out(nCh, std::vector<double>(chunk));
  std::vector<double*> inPtr(nCh), outPtr(nCh);
  // Reads a chunk at a time, splits it into planar buffers and processes it in kBlock slices; the
  // last slice may be shorter. The loop stops when Read returns zero.
  for (int got; (got = (int) files.Read(file.data(), nullptr, chunk)) > 0;)
  {
    for (int c = 0; c < nCh; ++c)
      for (int i = 0; i < got; ++i) in[c][i] = file[(size_t) i * nCh + c];
    for (int first = 0; first < got; first += kBlock)
    {
      for (int c = 0; c < nCh; ++c)
      {
        inPtr[c] = in[c].data() + first;
        outPtr[c] = out[c].data() + first;
      }
      // The output is never used. Only the effect's state after processing matters for the
      // picture.
      plug.ProcessReplacing(inPtr.data(), outPtr.data(), std::min(kBlock, got - first));
    }
  }
}

} // namespace

int RunSnapshotCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
  std::vector<std::string> args = arguments;
  const std::vector<std::string> settings = TakeSetOptions(args);
  const Options options(args, {"render"});
  if (options.Positional().size() != 1)
    throw ToolError(std::string("expected OUT.png; usage: orvandel ") + kSnapshotUsage);
  const std::string outPath = options.Positional()[0];
  // With no --render, an empty path is passed as the only input.
  OutputFile::CheckDistinct({options.Text("render", "")}, {outPath});
  OutputFile png(outPath);

  auto plug = std::make_unique<DravoltOrvandel>();
  plug->PrepareToPlay(48000.0, kBlock);
  ApplySettings(*plug, settings);
  const MessageStreams lines = StreamsBeside({&png}, out, err);
  // Runs after ApplySettings, so the audio goes through the effect with the requested values.
  if (options.Has("render")) RenderFile(*plug, options.Text("render", ""), lines.warnings);
  {
    // As a host's changes do, the values reach the editor's controls.
    WDL_MutexLock lock(plug->GetMutex());
    // Done under the plug's mutex, as in ApplySettings.
    plug->RefreshParamControls();
  }

  auto* g = dynamic_cast<IGraphicsHeadless*>(plug->GetEditor());
  // The control count must match EditorLayout::kNControls, otherwise the editor is not treated as
  // the expected off-screen one.
  if (!g || g->NControls() != EditorLayout::kNControls)
    throw ToolError("this build has no off-screen editor");
  for (int i = 0; i < g->NControls(); ++i)
  {
    const auto* bitmap = dynamic_cast<const IBitmapControl*>(g->GetControl(i));
    // A bitmap control whose image did not load would draw without it, so the run stops instead.
    if (bitmap && !bitmap->mBitmap.mImage) throw ToolError("the editor's images are missing from this build");
  }
  IRECT all(0, 0, g->Width(), g->Height());
  // Draws the whole editor area into the draw bitmap that is then saved.
  g->Draw(&all);

  // Cleared so that a failure that sets no errno passes 0 to Fail rather than an old code.
  errno = 0;
  if (!LICE_WritePNG(png.TemporaryPath().c_str(), g->GetDrawBitmap()))
    png.Fail(errno);
  // Commit is reached only after the PNG was written, and the summary line is printed after it.
  OutputFile::CommitAll({&png});
  lines.summary << outPath << ": editor " << g->Width() << "x" << g->Height() << "\n";
  return 0;
}
