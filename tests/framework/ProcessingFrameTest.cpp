/*
 * Tests the frame between host buffers and ProcessBlock: connecting channels, binding double or
 * float host buffers, running bound buffers through a block, pass-through with a latency delay,
 * sizing of scratch buffers, and slicing of long host blocks. ProbePlug records the channel
 * pointers and frame count its ProcessBlock receives and writes a value built from input 0 and the
 * channel number, so a test can see whether host buffers were handed through or converted via
 * scratch buffers. FrameFixture prepares a block size of 8 and fills four input arrays with c * 10
 * + s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/framework/RecordingPlug.h"

namespace
{
// Records the buffers the block routine receives and writes a marker per output.
class ProbePlug : public RecordingPlug
{
public:
  using RecordingPlug::RecordingPlug;
  // Output c gets input 0 halved plus c plus 1/3, so each result shows which sample and channel
  // produced it; the 1/3 is a fraction that float and double store differently.
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override
  {
    ++mBlocks;
    mLastFrames = nFrames;
    // Keeps the pointer arrays so tests can check afterwards which buffers were passed in.
    mIn.assign(inputs, inputs + NInChannels());
    mOut.assign(outputs, outputs + NOutChannels());
    for (int c = 0; c < NOutChannels(); ++c)
      for (int s = 0; s < nFrames; ++s) outputs[c][s] = inputs[0][s] * 0.5 + c + 1.0 / 3.0;
  }
  // Number of ProcessBlock calls, and the frame count of the last one.
  int mBlocks = 0;
  int mLastFrames = 0;
  std::vector<double*> mIn, mOut;
};

class FrameFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The block size is set first so that scratch buffers exist for 8 frames.
    plug.SetBlockSize(8);
    for (int c = 0; c < 4; ++c)
      for (int s = 0; s < 8; ++s)
      {
        // Sample s of channel c holds c * 10 + s, so any converted value shows where it came from.
        in[c][s] = c * 10 + s;
        fin[c][s] = (float) (c * 10 + s);
      }
  }
  ProbePlug plug;
  double in[4][8] = {}, out[2][8] = {};
  float fin[4][8] = {}, fout[2][8] = {};
};
}  // namespace

TEST_F(FrameFixture, DoublePathHandsHostBuffersThrough)
{
  double* ins[4] = { in[0], in[1], in[2], in[3] };
  double* outs[2] = { out[0], out[1] };
  // With double buffers and every channel connected, ProcessBlock gets the host's own pointers;
  // out[1][3] = 3 * 0.5 + 1 + 1/3.
  plug.ConnectInputChannels(0, 4, true);
  plug.ConnectOutputChannels(0, 2, true);
  plug.BindInputBuffers(0, 4, ins, 8);
  plug.BindOutputBuffers(0, 2, outs);
  plug.ProcessBoundBuffers(0.0, 8);
  ASSERT_EQ(plug.mBlocks, 1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(plug.mIn[c], in[c]);
  EXPECT_EQ(plug.mOut[0], out[0]);
  EXPECT_EQ(plug.mOut[1], out[1]);
  EXPECT_DOUBLE_EQ(out[1][3], 1.5 + 1 + 1.0 / 3.0);
}

TEST_F(FrameFixture, FloatPathConvertsThroughScratchBuffers)
{
  float* ins[2] = { fin[0], fin[1] };
  float* outs[1] = { fout[0] };
  plug.ConnectInputChannels(0, 2, true);
  plug.ConnectInputChannels(2, 2, false);
  plug.ConnectOutputChannels(0, 1, true);
  plug.ConnectOutputChannels(1, 1, false);
  // ins has only two pointers, one for each connected input; float input is converted into each
  // channel's scratch buffer (5 and 15 at frame 5) and output is converted back.
  plug.BindInputBuffers(0, 4, ins, 8);
  plug.BindOutputBuffers(0, 2, outs);
  plug.ProcessBoundBuffers(0.0f, 8);
  EXPECT_EQ(plug.mIn[0], plug.mInChannels.Get(0)->mScratchBuf.Get());
  EXPECT_EQ(plug.mIn[0][5], 5.0);
  EXPECT_EQ(plug.mIn[1][5], 15.0);
  // fin[0][s] = s, so output 0 is s * 0.5 + 1/3, compared after the cast to float.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(fout[0][s], (float) (s * 0.5 + 1.0 / 3.0));
  EXPECT_EQ(fout[1][0], 0.0f);  // unconnected output is discarded
}

TEST_F(FrameFixture, BindingSkipsUnconnectedChannels)
{
  plug.ConnectInputChannels(2, 1, false);
  plug.ConnectInputChannels(3, 1, true);
  double* sc[1] = { in[3] };
  // The host array lists connected channels only: channel 2 is unconnected and gets its zeroed
  // scratch buffer, so sc[0] goes to channel 3.
  plug.BindInputBuffers(2, 2, sc, 8);
  EXPECT_EQ(plug.mInData.Get()[3], in[3]);
  EXPECT_EQ(plug.mInData.Get()[2], plug.mInChannels.Get(2)->mScratchBuf.Get());
  EXPECT_EQ(plug.mInData.Get()[2][7], 0.0);
}

TEST_F(FrameFixture, NullHostBufferReadsSilence)
{
  plug.ConnectInputChannels(0, 2, true);
  float* ins[2] = { fin[0], fin[1] };
  plug.BindInputBuffers(0, 2, ins, 8);
  float* withNull[2] = { fin[0], nullptr };
  // The first bind left converted input in channel 1's scratch; a null pointer must now read zeros
  // instead of that leftover. In double precision a null pointer also reads silence, while a
  // non-null pointer is handed through.
  plug.BindInputBuffers(0, 2, withNull, 8);
  EXPECT_EQ(plug.mInData.Get()[1][4], 0.0);  // not the stale converted input
  double* dnull[2] = { nullptr, in[1] };
  plug.BindInputBuffers(0, 2, dnull, 8);
  EXPECT_EQ(plug.mInData.Get()[0][4], 0.0);
  EXPECT_EQ(plug.mInData.Get()[1], in[1]);
}

// A missing buffer after converted input: a short block, then a full one,
// both read silence over their whole length, in either precision.
TEST_F(FrameFixture, MissingBufferAfterInputReadsSilenceAtAnyLength)
{
  plug.ConnectInputChannels(0, 2, true);
  for (bool floatPath : { true, false })
  {
    float* fins[2] = { fin[0], fin[1] };
    plug.BindInputBuffers(0, 2, fins, 8);  // the scratch buffers now hold converted input
    // Each length in turn must read zeros over all of its frames, including frames past the
    // earlier, shorter bind.
    for (int n : { 3, 8, 8 })
    {
      float* fnull[2] = { fin[0], nullptr };
      double* dnull[2] = { in[0], nullptr };
      if (floatPath)
        plug.BindInputBuffers(0, 2, fnull, n);
      else
        plug.BindInputBuffers(0, 2, dnull, n);
      for (int s = 0; s < n; ++s) EXPECT_EQ(plug.mInData.Get()[1][s], 0.0) << floatPath << " " << n << " " << s;
    }
  }
}

TEST_F(FrameFixture, FrameCountsOutsideThePreparedSizeAreSafe)
{
  double* ins[4] = { in[0], in[1], in[2], in[3] };
  double* outs[2] = { out[0], out[1] };
  plug.ConnectInputChannels(0, 4, true);
  plug.ConnectOutputChannels(0, 2, true);
  plug.BindInputBuffers(0, 4, ins, 8);
  plug.BindOutputBuffers(0, 2, outs);
  // Counts of zero or below run no block; a count above the prepared 8 is cut to 8.
  plug.ProcessBoundBuffers(0.0, 0);
  plug.ProcessBoundBuffers(0.0, -5);
  plug.PassInputsToOutputs(0.0, -1);
  EXPECT_EQ(plug.mBlocks, 0);
  plug.ProcessBoundBuffers(0.0, 100);
  EXPECT_EQ(plug.mLastFrames, 8);
}

TEST(ProcessingFrame, BaseBlockCopiesAndSilences)
{
  // The base block copies input c to output c where an input exists and zeroes the other outputs:
  // with 4-2, output 1 gets input 1 (4 at frame 0); with 1-2, output 1 is silenced.
  RecordingPlug fourTwo(1, "4-2");
  double a[4][3] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 1, 1, 1 } };
  double o[2][3] = { { -1, -1, -1 }, { -1, -1, -1 } };
  double* ins[4] = { a[0], a[1], a[2], a[3] };
  double* outs[2] = { o[0], o[1] };
  fourTwo.ProcessBlock(ins, outs, 3);
  EXPECT_EQ(o[0][2], 3.0);
  EXPECT_EQ(o[1][0], 4.0);

  RecordingPlug oneTwo(1, "1-2");
  double* in1[1] = { a[0] };
  oneTwo.ProcessBlock(in1, outs, 3);
  EXPECT_EQ(o[0][1], 2.0);
  EXPECT_EQ(o[1][1], 0.0);
}

TEST(ProcessingFrame, PassThroughWithoutLatencyIsAPlainCopy)
{
  RecordingPlug plug(1, "2-2");
  plug.SetBlockSize(4);
  float fin[2][4] = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 } }, fout[2][4] = {};
  float* ins[2] = { fin[0], fin[1] };
  float* outs[2] = { fout[0], fout[1] };
  plug.ConnectInputChannels(0, 2, true);
  plug.ConnectOutputChannels(0, 2, true);
  plug.BindInputBuffers(0, 2, ins, 4);
  plug.BindOutputBuffers(0, 2, outs);
  // With no latency, outputs equal the inputs sample for sample.
  plug.PassInputsToOutputs(0.0f, 4);
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(fout[c][s], fin[c][s]);
}

TEST(MultiChannelDelay, DelaysInPlaceAndAfterResize)
{
  MultiChannelDelay d(1, 1, 3);
  double buf[5] = { 1, 2, 3, 4, 5 };
  double* io[1] = { buf };
  // Output lags input by 3 frames even when input and output share one buffer.
  d.ProcessBlock(io, io, 5);  // same buffer in and out
  EXPECT_EQ(std::vector<double>(buf, buf + 5), (std::vector<double> { 0, 0, 0, 1, 2 }));

  // SetLength clears the history even at the same length: the next block starts from zeros, not
  // from the retained 3, 4, 5.
  d.SetLength(3);
  double again[4] = { 9, 9, 9, 9 };
  double* io2[1] = { again };
  d.ProcessBlock(io2, io2, 4);
  EXPECT_EQ(std::vector<double>(again, again + 4), (std::vector<double> { 0, 0, 0, 9 }));
}

TEST(ProcessingFrame, BypassDelayFollowsLatencyAndZeroesExtraOutputs)
{
  RecordingPlug plug(1, "1-2", 1, 2);
  plug.SetBlockSize(4);
  double in0[4] = { 1, 2, 3, 4 }, out[2][4];
  double* ins[1] = { in0 };
  double* outs[2] = { out[0], out[1] };
  for (auto& ch : out)
    for (double& s : ch) s = -1;
  plug.ConnectInputChannels(0, 1, true);
  plug.ConnectOutputChannels(0, 2, true);
  plug.BindInputBuffers(0, 1, ins, 4);
  plug.BindOutputBuffers(0, 2, outs);
  // Output 0 lags by the latency of 2; output 1 has no matching input and is zeroed.
  plug.PassInputsToOutputs(0.0, 4);
  EXPECT_EQ(std::vector<double>(out[0], out[0] + 4), (std::vector<double> { 0, 0, 1, 2 }));
  EXPECT_EQ(std::vector<double>(out[1], out[1] + 4), (std::vector<double> { 0, 0, 0, 0 }));

  plug.SetLatency(1);
  // Changing the latency clears the delay: latency 1 gives 0, 1, 2, 3, with no 4 carried over from
  // the last block.
  plug.PassInputsToOutputs(0.0, 4);
  EXPECT_EQ(std::vector<double>(out[0], out[0] + 4), (std::vector<double> { 0, 1, 2, 3 }));
  // A negative latency is refused and 1 is kept.
  plug.SetLatency(-4);
  EXPECT_EQ(plug.GetLatency(), 1);
}

TEST(ProcessingFrame, BlockSizeResizesScratchAndReaimsChannels)
{
  RecordingPlug plug(1, "2-2");
  plug.ConnectInputChannels(0, 2, false);
  // Before any block size is set, an unconnected input has no scratch buffer.
  EXPECT_EQ(plug.mInData.Get()[0], nullptr);  // no scratch yet
  plug.SetBlockSize(16);
  EXPECT_EQ(plug.mInData.Get()[0], plug.mInChannels.Get(0)->mScratchBuf.Get());
  plug.mInChannels.Get(0)->mScratchBuf.Get()[3] = 7.0;
  // Setting the same size keeps the contents; a new size gives zeroed buffers and points mInData
  // at them again, and a negative size is refused.
  plug.SetBlockSize(16);
  EXPECT_EQ(plug.mInChannels.Get(0)->mScratchBuf.Get()[3], 7.0);  // same size keeps contents
  plug.SetBlockSize(4096);
  EXPECT_EQ(plug.mInChannels.Get(0)->mScratchBuf.GetSize(), 4096);
  EXPECT_EQ(plug.mInChannels.Get(0)->mScratchBuf.Get()[3], 0.0);
  EXPECT_EQ(plug.mInData.Get()[0], plug.mInChannels.Get(0)->mScratchBuf.Get());
  plug.SetBlockSize(-1);
  EXPECT_EQ(plug.GetBlockSize(), 4096);

  plug.mOutChannels.Get(1)->mScratchBuf.Get()[2] = 3.0;
  // Output scratch buffers are zeroed too.
  plug.ClearScratchBuffers();
  EXPECT_EQ(plug.mOutChannels.Get(1)->mScratchBuf.Get()[2], 0.0);
}

TEST(ProcessingFrame, ConnectIsCutAtTheChannelCount)
{
  RecordingPlug plug;
  plug.ConnectInputChannels(0, 4, true);
  // Ranges are cut at the four inputs, so 2..6 only changes channels 2 and 3; a start of -1 leaves
  // channel 0 connected.
  plug.ConnectInputChannels(2, 5, false);
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  EXPECT_FALSE(plug.IsInChannelConnected(2));
  EXPECT_FALSE(plug.IsInChannelConnected(3));
  plug.ConnectInputChannels(-1, 2, false);
  EXPECT_TRUE(plug.IsInChannelConnected(0));
}

// A host block of any length is cut into prepared-size slices, each bound at
// its offset, in both precisions and with the bypass pass-through; a second
// run of input channels (a sidechain) is bound at the same offsets; alike
// for a caller that holds the instance mutex already.
TEST(ProcessingFrame, HostBlocksAreSlicedAtThePreparedSize)
{
  struct Case
  {
    int frames;
    bool floats;
    bool bypassed;
    // When set, the caller takes the instance mutex and uses the Locked variant.
    bool held = false;
  };
  // At 8 frames per slice, 20 frames give slices of 8, 8 and 4, 17 give 8, 8 and 1, and 3 give a
  // single slice of 3; bypassed cases copy inputs instead of calling ProcessBlock.
  const Case cases[] = { { 20, false, false }, { 20, true, false },      { 8, false, false },
                         { 3, true, false },   { 17, false, true },      { 17, true, true },
                         { 20, false, false, true }, { 20, true, false, true }, { 17, true, true, true } };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.frames << (c.floats ? " float" : " double") << (c.bypassed ? " bypassed" : "")
                                    << (c.held ? " held" : ""));
    ProbePlug plug;
    plug.SetBlockSize(8);
    plug.ConnectInputChannels(0, 4, true);
    plug.ConnectOutputChannels(0, 2, true);
    std::vector<double> in[4], out[2];
    std::vector<float> fin[4], fout[2];
    double* ins[4];
    double* outs[2];
    float* fins[4];
    float* fouts[2];
    for (int ch = 0; ch < 4; ++ch)
    {
      in[ch].resize(c.frames);
      fin[ch].resize(c.frames);
      for (int s = 0; s < c.frames; ++s) in[ch][s] = fin[ch][s] = (float) (ch * 100 + s);
      ins[ch] = in[ch].data();
      fins[ch] = fin[ch].data();
    }
    for (int ch = 0; ch < 2; ++ch)
    {
      out[ch].assign(c.frames, -1.0);
      fout[ch].assign(c.frames, -1.0f);
      outs[ch] = out[ch].data();
      fouts[ch] = fout[ch].data();
    }
    if (c.floats)
    {
      // Two runs of inputs, channels 0-1 and 2-3, each with its own pointer array; both must be
      // advanced by the same slice offset.
      const HostChannels<float> i[2] = { { 0, 2, fins }, { 2, 2, fins + 2 } };
      const HostChannels<float> o = { 0, 2, fouts };
      if (c.held)
      {
        WDL_MutexLock lock(plug.GetMutex());
        plug.ProcessHostBlockLocked(i, 2, &o, 1, c.frames, c.bypassed);
      }
      else
        plug.ProcessHostBlock(i, 2, &o, 1, c.frames, c.bypassed);
    }
    else
    {
      const HostChannels<double> i[2] = { { 0, 2, ins }, { 2, 2, ins + 2 } };
      const HostChannels<double> o = { 0, 2, outs };
      if (c.held)
      {
        WDL_MutexLock lock(plug.GetMutex());
        plug.ProcessHostBlockLocked(i, 2, &o, 1, c.frames, c.bypassed);
      }
      else
        plug.ProcessHostBlock(i, 2, &o, 1, c.frames, c.bypassed);
    }
    // (frames + 7) / 8 rounds up, giving 3 for both 20 and 17; the last slice is frames % 8, or 8
    // when that is zero.
    EXPECT_EQ(plug.mBlocks, c.bypassed ? 0 : (c.frames + 7) / 8);
    if (!c.bypassed)
    {
      EXPECT_EQ(plug.mLastFrames, c.frames % 8 ? c.frames % 8 : 8);
    }
    for (int ch = 0; ch < 2; ++ch)
      for (int s = 0; s < c.frames; ++s)
      {
        // Bypassed output c repeats input c (c * 100 + s); otherwise ProbePlug's formula applies
        // to input 0, whose frame s holds s.
        const double expected = c.bypassed ? ch * 100 + s : s * 0.5 + ch + 1.0 / 3.0;
        const double got = c.floats ? fout[ch][s] : out[ch][s];
        EXPECT_NEAR(got, expected, 1e-5) << "channel " << ch << " frame " << s;
      }
    if (!c.bypassed && !c.floats)
    {
      // Double buffers are handed through at the start of each slice, so for 20 frames the last
      // slice's channel 3 is ins[3] + 16.
      EXPECT_EQ(plug.mIn[3], ins[3] + (c.frames - 1) / 8 * 8);
    }
  }
}
