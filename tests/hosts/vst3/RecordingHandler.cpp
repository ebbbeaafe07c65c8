/*
 * Implements the recording component handler: each edit, restart and menu call appends one text
 * line to mCalls, in call order, for tests to compare. Context menus are heap objects that start
 * with one reference, the one createContextMenu returns. A menu raises the handler's mOpenMenus
 * when made, and on its last release it logs "menu released" and lowers the count, so the handler
 * must outlive every menu. IComponentHandler3 is handed out only when the handler was built with
 * menus on.
 */
#include "tests/hosts/vst3/RecordingHandler.h"

#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The host's menu: shows nothing, records its popup and its release.
class RecordingMenu final : public IContextMenu
{
public:
  // Counts itself open as soon as it exists; the final release undoes this.
  explicit RecordingMenu(RecordingHandler* owner) : mOwner(owner) { ++mOwner->mOpenMenus; }

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    // Answers only FUnknown and IContextMenu, both through the same IContextMenu pointer.
    if (!UidEquals(iid, FUnknown::iid) && !UidEquals(iid, IContextMenu::iid)) return kNoInterface;
    *obj = static_cast<IContextMenu*>(this);
    addRef();
    return kResultOk;
  }
  uint32 PLUGIN_API addRef() override { return ++mRefs; }
  uint32 PLUGIN_API release() override
  {
    const uint32 n = --mRefs;
    // The last release logs, lowers the owner's count and deletes the menu, so nothing may touch
    // members after it; n is a local copy for that reason.
    if (n == 0)
    {
      mOwner->mCalls.push_back("menu released");
      --mOwner->mOpenMenus;
      delete this;
    }
    return n;
  }

  int32 PLUGIN_API getItemCount() override { return 0; }
  tresult PLUGIN_API getItem(int32, Item*, IContextMenuTarget**) override { return kResultFalse; }
  tresult PLUGIN_API addItem(const Item*, IContextMenuTarget*) override { return kResultOk; }
  tresult PLUGIN_API removeItem(const Item*, IContextMenuTarget*) override { return kResultOk; }
  tresult PLUGIN_API popup(UCoord x, UCoord y) override
  {
    mOwner->mCalls.push_back("popup " + std::to_string(x) + " " + std::to_string(y));
    return kResultOk;
  }

private:
  RecordingHandler* mOwner;
  // Starts at one: the reference handed to the caller of createContextMenu.
  uint32 mRefs = 1;
};
}  // namespace

tresult PLUGIN_API RecordingHandler::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // FUnknown maps to the IComponentHandler base, so both queries return the same pointer.
  if (UidEquals(iid, FUnknown::iid) || UidEquals(iid, IComponentHandler::iid))
    *obj = static_cast<IComponentHandler*>(this);
  else if (mWithMenus && UidEquals(iid, IComponentHandler3::iid))
    *obj = static_cast<IComponentHandler3*>(this);
  else
    return kNoInterface;
  addRef();
  return kResultOk;
}

tresult PLUGIN_API RecordingHandler::beginEdit(ParamID id)
{
  mCalls.push_back("begin " + std::to_string(id));
  return kResultOk;
}

tresult PLUGIN_API RecordingHandler::performEdit(ParamID id, ParamValue value)
{
  char buf[64];
  // %g keeps values short, so id 3 and value 0.5 log as "perform 3 0.5".
  std::snprintf(buf, sizeof(buf), "perform %u %g", (unsigned) id, value);
  mCalls.push_back(buf);
  return kResultOk;
}

tresult PLUGIN_API RecordingHandler::endEdit(ParamID id)
{
  mCalls.push_back("end " + std::to_string(id));
  return kResultOk;
}

tresult PLUGIN_API RecordingHandler::restartComponent(int32 flags)
{
  mCalls.push_back("restart " + std::to_string(flags));
  return kResultOk;
}

IContextMenu* PLUGIN_API RecordingHandler::createContextMenu(IPlugView* view, const ParamID* paramID)
{
  // A null paramID logs "menu none"; the view is kept so tests can check which view asked.
  mCalls.push_back("menu " + (paramID ? std::to_string(*paramID) : std::string("none")));
  mMenuView = view;
  return new RecordingMenu(this);
}
