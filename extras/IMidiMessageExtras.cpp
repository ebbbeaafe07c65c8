// IMidiMessage members of the RTAS Windows module: makers and queries.
#include <cmath>

#include "framework/IPlugStructs.h"

namespace
{
unsigned char Data7(double v)
{
  // Non-positive values and NaN give 0. Values of 127 or more give 127, and the rest are
  // truncated.
  if (!(v > 0.0)) return 0;  // NaN too
  return v >= 127.0 ? 127 : (unsigned char) v;
}
}  // namespace

void IMidiMessage::SetPitchWheel(double value, int channel)
{
  Clear();
  // Only the low four bits of the channel are kept, so 17 becomes channel 1.
  mStatus = (unsigned char) (0xE0 | (channel & 0x0f));
  double v = std::isfinite(value) ? value : 0.0;
  if (v < -1.0) v = -1.0;
  if (v > 1.0) v = 1.0;
  // The wheel centre is 8192. Example: 0.5 gives 12288, split into a low byte of 0 and a high byte
  // of 96. At 1.0 the sum is 16384, which is clamped to 16383.
  int p = 8192 + (int) (8192.0 * v);
  if (p < 0) p = 0;
  if (p > 16383) p = 16383;
  mData1 = (unsigned char) (p % 128);
  mData2 = (unsigned char) (p / 128);
}

void IMidiMessage::SetControlChange(int controller, double value, int channel)
{
  Clear();
  mStatus = (unsigned char) (0xB0 | (channel & 0x0f));
  mData1 = controller < 0 ? 0 : controller > 127 ? 127 : (unsigned char) controller;
  // A value from 0 to 1 maps onto 0 to 127. Example: 0.5 gives 63.5, which is stored as 63.
  mData2 = Data7(value * 127.0);
}

void IMidiMessage::Clear()
{
  mOffset = 0;
  mStatus = mData1 = mData2 = 0;
}

int IMidiMessage::GetChannel() const
{
  return mStatus & 0x0f;
}

int IMidiMessage::GetKind() const
{
  const int k = mStatus >> 4;
  // The kind is the status byte's high nibble. Nibbles outside kNoteOff..kPitchWheel give kNone.
  return (k >= kNoteOff && k <= kPitchWheel) ? k : kNone;
}

int IMidiMessage::GetNoteNumber() const
{
  const int k = GetKind();
  return (k == kNoteOff || k == kNoteOn || k == kPolyAftertouch) ? mData1 : -1;
}

int IMidiMessage::GetVelocity() const
{
  const int k = GetKind();
  return (k == kNoteOff || k == kNoteOn) ? mData2 : -1;
}

int IMidiMessage::GetAftertouch() const
{
  return GetKind() == kPolyAftertouch ? mData2 : -1;
}

int IMidiMessage::GetChannelAftertouch() const
{
  return GetKind() == kChannelAftertouch ? mData1 : -1;
}

int IMidiMessage::GetProgram() const
{
  return GetKind() == kProgramChange ? mData1 : -1;
}

double IMidiMessage::GetPitchWheel() const
{
  if (GetKind() != kPitchWheel) return 0.0;
  // The inverse of SetPitchWheel. Example: a high byte of 96 and a low byte of 0 give (32·128 + 0)
  // / 8192 = 0.5.
  return ((mData2 - 64) * 128 + mData1) / 8192.0;
}

int IMidiMessage::GetControllerNumber() const
{
  // Returns the first data byte whatever the message kind.
  return mData1;
}

double IMidiMessage::GetControllerValue(int controller) const
{
  // Gives -1 for any other kind or another controller number.
  return (GetKind() == kControlChange && mData1 == controller) ? mData2 / 127.0 : -1.0;
}
