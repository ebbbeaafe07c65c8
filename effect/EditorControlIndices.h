#pragma once
// Editor control indices the block routine and the parameter-change handler
// write to (members of the effect, positions in the layout). -1: no such control;
// the effect skips it. The editor layout gives them from its ControlIdx
// (effect/EditorLayout.h).
struct EditorControlIndices
{
  int mInScopeIdx = -1;   // input waveform trace
  int mOutScopeIdx = -1;  // output waveform trace
  int mGRMeterIdx = -1;   // gain-reduction meter
  int mGRPeakIdx = -1;    // gain-reduction peak hold
  int mZoomInIdx = -1;    // Zoom In button
  int mZoomOutIdx = -1;   // Zoom Out button
  int mWaveOffIdx = -1;   // Wave off switch
};
