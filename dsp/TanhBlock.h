#pragma once
// x[i] := tanh(x[i]) for count values, in place, with the accuracy of
// FastTanh (within 1e-15 of the exact tanh). Uses four AVX2 lanes with fused
// multiply-add where the processor has them, two SSE2 lanes otherwise.
void TanhBlock(double* x, int count);

// The two-lane form alone, as run on processors without AVX2.
void TanhBlockPortable(double* x, int count);

// True when TanhBlock runs the AVX2 form on this processor.
bool TanhBlockUsesAvx2();
