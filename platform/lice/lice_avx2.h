#pragma once
// Eight-pixel forms of the blend loops in lice.cpp for processors with AVX2,
// chosen at run time; lice_avx2.cpp alone is compiled with AVX2 enabled.
#include "platform/lice/lice_types.h"

// True when this build carries the AVX2 forms and the processor runs them.
bool LICE_UseAvx2();

// The source-alpha copy of the blit over n pixels, eight at a time, exactly
// as the SSE2 and scalar forms; returns the number of pixels done (a
// multiple of 8). 0 when this build has no AVX2 forms.
int LICE_BlendAlphaCopy8(LICE_pixel* dp, const LICE_pixel* sp, int n, int w256);

// The antialiased walk of lice.cpp along a steep line, source-alpha colour,
// both pixels of every row inside the bitmap: rows of line (the first at
// line), span pixels apart, eight at a time. step holds the walk's state at
// the first row: the near column fb, the remainder r (0 <= r < da), the
// near weight wq and its remainder wr (0 <= wr < m); the steps are stepQ,
// stepR, sq and sr with m = 2 da. Draws the first multiple of 8 of rows and
// leaves step at the row after them; returns that multiple (0 without AVX2
// or when da is too large for 32-bit lanes).
struct LICE_AAStep
{
  long long fb, r, wq, wr;
};
long long LICE_SteepAlphaPairs8(LICE_pixel* line, long long span, long long rows, LICE_pixel color, int w256,
                                long long da, long long stepQ, long long stepR, long long sq, long long sr,
                                LICE_AAStep* step);
