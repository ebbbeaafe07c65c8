#pragma once
// Display name of a host code ("Unknown" for codes without one), written
// into out (outSize bytes, terminator included).
void HostCodeName(int hostCode, char* out, int outSize);
