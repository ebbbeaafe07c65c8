#pragma once
// Program and bank files in the VST 2 program (fxp) and bank (fxb) layouts,
// built and read in memory; IPlugBase's file members wrap them. Every
// integer and float in these files is big-endian.
#include <cstddef>
#include <cstdint>
#include <vector>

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
// holds a bad value; a bank whose later program is bad keeps the earlier ones.
bool LoadProgramFile(IPlugBase* plug, const unsigned char* data, int size);
bool LoadBankFile(IPlugBase* plug, const unsigned char* data, int size);

// Whole-file reading and writing (text: with the platform's line ends); false
// on any failed read, write or close, and a failed write leaves no file.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* out);
bool WriteWholeFile(const char* path, const void* data, size_t size, bool text = false);
