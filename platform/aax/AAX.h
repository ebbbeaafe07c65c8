#pragma once
// Basic types, result codes and records of our AAX SDK stand-in: exactly
// what the AAX adapter and its test hosts use.
#include <cstddef>
#include <cstdint>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;      // four-character code, first character most significant
typedef int32_t AAX_CFieldIndex;   // index of one pointer-sized entry of a render record
typedef const char* AAX_CParamID;  // parameter identifier text
typedef uint32_t AAX_CPropertyValue;

// Result codes a host and the plug-in exchange.
enum : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,  // no parameter has this ID
  AAX_ERROR_NULL_OBJECT = -20004,           // a descriptor or object the call needs is missing
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,   // chunk index other than the plug-in's
  AAX_ERROR_INVALID_CHUNK_ID = -20007,      // chunk ID other than the plug-in's
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,  // a chunk too short for the plug-in's state
  AAX_ERROR_INVALID_ARGUMENT = -20009,      // a size or value the call cannot take
};

// Node types of a component's MIDI and transport fields.
enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// How the host shows a parameter's control.
enum AAX_EParameterType : int32_t
{
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

// Value type of a parameter, for the host's read-out.
enum AAX_EParameterValueType : int32_t
{
  AAX_eParameterValueType_Bool = 0,
  AAX_eParameterValueType_Int32 = 1,
  AAX_eParameterValueType_Double = 2,
};

// Who applied a parameter value (not read by the plug-in).
enum AAX_EUpdateSource : int32_t
{
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Parameter = 1,
  AAX_eUpdateSource_Chunk = 2,
};

// Properties of a component's process procedure.
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_UsesClientGUI = 116,
  AAX_eProperty_UsesHostGeneratedGUI = 151,
};

// Effect categories.
enum : uint32_t
{
  AAX_ePlugInCategory_Dynamics = 2,
};

// Stem format without a layout (no channels, or a count the host has no layout for).
constexpr int32_t AAX_eStemFormat_None = (int32_t) 0xFF9C0000;

// A view size: vertical first, then horizontal.
struct AAX_Point
{
  float vert = 0.0f;
  float horz = 0.0f;
};

// The plug-in chunk record: a header the host and the plug-in share, then
// fSize bytes of data. The host allocates the header and the data together.
struct AAX_SPlugInChunk
{
  int32_t fSize;             // bytes of data
  int32_t fVersion;          // host's
  AAX_CTypeID fManufacturerID;
  AAX_CTypeID fProductID;
  AAX_CTypeID fPlugInID;
  AAX_CTypeID fChunkID;      // the plug-in's chunk ID
  char fName[32];            // host's
  char fData[1];             // fSize bytes in the host's allocation
};

constexpr int kAAX_ChunkHeaderSize = 56;
static_assert(offsetof(AAX_SPlugInChunk, fSize) == 0, "chunk size at 0");
static_assert(offsetof(AAX_SPlugInChunk, fChunkID) == 20, "chunk ID at 20");
static_assert(offsetof(AAX_SPlugInChunk, fData) == kAAX_ChunkHeaderSize, "chunk data at 56");

// A render record: one pointer-sized entry per declared field. The host fills
// each instance's record from what the component declared.
constexpr int kAAX_RenderFieldCount = 10;
struct AAX_RenderRecord
{
  void* mFields[kAAX_RenderFieldCount];
};

// The native process procedure of a component: every instance record from
// begin up to end.
typedef void (*AAX_CProcessProc)(AAX_RenderRecord* const* begin, const void* end);

// A procedure registered under a number (creation procedures); the host
// casts it back to the type of that number.
typedef void* (*AAX_CProcPtr)();
enum : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

// ID of the master bypass parameter the host controls.
constexpr const char* cDefaultMasterBypassID = "MasterBypassID";
