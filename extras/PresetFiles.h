#pragma once
// Program and bank files in the VST 2 program (fxp) and bank (fxb) layouts,
// built and read in memory; IPlugBase's file members wrap them. Every
// integer and float in these files is big-endian.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "extras/WholeFile.h"

class IPlugBase;
class StateChunk;

constexpr int kProgramHeaderSize = 56;  // up to the parameter values or the chunk length
constexpr int kBankHeaderSize = 156;    // up to the first program or the chunk length
constexpr int kProgramNameSize = 28;
constexpr int32_t kStateHeaderID = 0x70666674;
constexpr int32_t kStateHeaderVersion = 0x10000;

// major * 10000 + minor * 100 + revision of a version word 0xVVVVRRBB.
int DecimalVersion(int version);

// A whole program or bank file for the plug-in's current values or slots.
std::vector<unsigned char> MakeProgramFile(IPlugBase* plug);
std::vector<unsigned char> MakeBankFile(IPlugBase* plug);

// Loads a program file into the current preset, or a bank file into the
// slots. False for a file that does not match the plug-in, ends early or
// holds a bad value, and then nothing changes: a bank's programs are all
// checked before the first is applied.
bool LoadProgramFile(IPlugBase* plug, const unsigned char* data, int size);
bool LoadBankFile(IPlugBase* plug, const unsigned char* data, int size);

