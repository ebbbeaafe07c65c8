/*
 * Declares how a controller describes its units and its program lists. Units are parameter groups
 * that form a tree through parent IDs, and a program list is a numbered set of named programs that
 * a unit can point to. The host counts and fetches units and lists by index, then asks for program
 * names, attributes and pitch names by list ID and program index.
 */
#pragma once
// Units (parameter groups) and program lists of a controller.
#include "platform/vst3/IBStream.h"
#include "platform/vst3/IComponent.h"

namespace Steinberg
{
namespace Vst
{
using UnitID = int32;
using ProgramListID = int32;

// A parameter whose unitId is kRootUnitId belongs to the root unit, and -1 stands for no parent or
// no program list.
constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

// 268 bytes in all: two 4-byte IDs, a 256-byte UTF-16 name and a 4-byte program list ID.
struct UnitInfo
{
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo
{
  ProgramListID id;
  String128 name;
  int32 programCount;
};

class IUnitInfo : public FUnknown
{
public:
  virtual int32 PLUGIN_API getUnitCount() = 0;
  virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
  virtual int32 PLUGIN_API getProgramListCount() = 0;
  virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
  virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  virtual tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                            String128 attributeValue) = 0;
  virtual tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                 String128 name) = 0;
  virtual UnitID PLUGIN_API getSelectedUnit() = 0;
  virtual tresult PLUGIN_API selectUnit(UnitID unitId) = 0;
  virtual tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                          UnitID* unitId) = 0;
  // listOrUnitId can name either a program list or a unit, and data is a stream holding that
  // program's state.
  virtual tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

  static constexpr Uid iid = MakeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
};

static_assert(sizeof(IUnitInfo) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(UnitInfo) == 268 && alignof(UnitInfo) == 4, "UnitInfo");
static_assert(sizeof(ProgramListInfo) == 264 && alignof(ProgramListInfo) == 4, "ProgramListInfo");
}  // namespace Vst
}  // namespace Steinberg
