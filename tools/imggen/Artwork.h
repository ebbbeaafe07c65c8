#pragma once
// The editor's 15 images, drawn from the editor layout's positions: a dark
// studio-hardware face with amber lights.
#include "tools/imggen/Canvas.h"

namespace Artwork
{
Canvas Background();             // bkg.png
Canvas Panel();                  // control-bkg.png
Canvas Knob();                   // knob.png, 120 frames
Canvas BigKnob();                // big-knob.png, 120 frames
Canvas GainReduction();          // gain-reduction.png, 21 frames
Canvas GainReductionPeakHold();  // gain-reduction-peak-hold.png, 21 frames
// A two-frame button, off then lit; red lights for a warning state.
Canvas Button(const char* label, bool red);
// A row of buttons, one frame per button with that one lit.
Canvas Selector(int w, int h, const char* const* labels, int n);
Canvas ZoomButton(bool plus);   // zoom-in-btn.png, zoom-out-btn.png
Canvas WaveButton();             // wave-on-off.png
} // namespace Artwork
