#pragma once
// A context menu made by the host for a parameter; the plug-in pops it up
// and releases it.
#include <cstddef>
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
class IContextMenuTarget;  // items added here carry no target

struct IContextMenuItem
{
  enum Flags
  {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator,
  };

  String128 name;
  int32 tag;
  int32 flags;
};

class IContextMenu : public FUnknown
{
public:
  using Item = IContextMenuItem;

  virtual int32 PLUGIN_API getItemCount() = 0;
  virtual tresult PLUGIN_API getItem(int32 index, Item* item, IContextMenuTarget** target) = 0;
  virtual tresult PLUGIN_API addItem(const Item* item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API removeItem(const Item* item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API popup(UCoord x, UCoord y) = 0;

  static constexpr Uid iid = MakeUid(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);
};

static_assert(sizeof(IContextMenu) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(IContextMenuItem) == 264 && alignof(IContextMenuItem) == 4, "IContextMenuItem");
}  // namespace Vst
}  // namespace Steinberg
