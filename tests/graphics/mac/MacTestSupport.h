#pragma once
// Shared pieces of the Mac editor tests: a plug-in of the RTAS build that
// records the host calls, a control that records the events it gets, and a
// Mac editor with a background and two parameter controls.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "framework/IPlugBase.h"
#include "graphics/IControl.h"
#include "graphics/mac/IGraphicsMac.h"
#include "platform/mac/MacStandIn.h"

class MacTestPlug : public IPlugBase
{
public:
  MacTestPlug()
    : IPlugBase(3, "1-1", 0, "Test", "Test", "Orvandel", 0x00010000, MakeFourCC('T', 'e', 's', 't'),
                MakeFourCC('O', 'r', 'v', 'd'), 0, false, false, false, kAPIRTAS)
  {
    GetParam(0)->InitDouble("gain", 0.0, 0.0, 10.0, 0.01);
    GetParam(1)->InitInt("count", 1, 0, 100);
    GetParam(2)->InitDouble("mix", 0.5, 0.0, 1.0, 0.01);
  }

  void SetParameterFromGUI(int paramIdx, double normalized) override
  {
    Record("gui %d %g", paramIdx, normalized);
    IPlugBase::SetParameterFromGUI(paramIdx, normalized);
  }
  void BeginInformHostOfParamChange(int paramIdx) override { Record("begin %d", paramIdx); }
  void InformHostOfParamChange(int, double) override {}
  void EndInformHostOfParamChange(int paramIdx) override { Record("end %d", paramIdx); }
  void InformHostOfProgramChange() override {}
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* num, int* den) override { *num = *den = 4; }
  void GetTime(ITransportInfo*) override {}
  void RequestEditorResize(int w, int h) override
  {
    Record("resize %d %d", w, h);
    if (mOnResize) mOnResize();
  }
  bool SendMidiMessage(IMidiMessage*) override { return false; }

  std::vector<std::string> mCalls;
  std::function<void()> mOnResize;

private:
  template <class... A>
  void Record(const char* fmt, A... args)
  {
    char buf[96];
    std::snprintf(buf, sizeof(buf), fmt, args...);
    mCalls.push_back(buf);
  }
};

// Records "name x y l r s c a" for the events it receives.
class EventControl : public IControl
{
public:
  EventControl(IPlugBase* plug, IRECT rect, int paramIdx, std::vector<std::string>* log, const char* name)
    : IControl(plug, rect, paramIdx), mLog(log), mName(name)
  {
  }
  bool Draw(IGraphics*) override { return true; }
  void OnMouseDown(int x, int y, IMouseState* m) override { Add("down", x, y, m); }
  void OnMouseUp(int x, int y, IMouseState* m) override { Add("up", x, y, m); }
  void OnMouseDrag(int x, int y, int, int, IMouseState* m) override { Add("drag", x, y, m); }
  void OnMouseDblClick(int x, int y, IMouseState* m) override { Add("dbl", x, y, m); }
  void OnMouseWheel(int x, int y, IMouseState*, int notches) override { Add("wheel", x, y, nullptr, notches); }
  bool OnKeyDown(int x, int y, IKeyCode key) override
  {
    Add("key", x, y, nullptr, (int) key);
    return mTakesKeys;
  }
  void OnTextEntryDone(const char* text) override { mLog->push_back(mName + " text [" + text + "]"); }

  bool mTakesKeys = true;

private:
  void Add(const char* what, int x, int y, IMouseState* m, int extra = 0)
  {
    char buf[128];
    if (m)
      std::snprintf(buf, sizeof(buf), "%s %s %d %d %d%d%d%d%d", mName.c_str(), what, x, y, m->left, m->right,
                    m->shift, m->ctrl, m->alt);
    else
      std::snprintf(buf, sizeof(buf), "%s %s %d %d %d", mName.c_str(), what, x, y, extra);
    mLog->push_back(buf);
  }
  std::vector<std::string>* mLog;
  std::string mName;
};

// A Mac editor of 800 x 600 with a background (no parameter), a knob on
// parameter 0 at (100, 100)-(164, 164) and a field on parameter 1 at
// (300, 100)-(400, 120); the stand-in's record is cleared first.
struct MacEditorSetup
{
  MacEditorSetup()
  {
    MacStandIn::Reset();
    editor = new IGraphicsMac(&plug, 800, 600, 0);
    editor->AttachControl(new EventControl(&plug, IRECT(0, 0, 800, 600), -1, &events, "bg"));
    knob = new EventControl(&plug, IRECT(100, 100, 164, 164), 0, &events, "knob");
    editor->AttachControl(knob);
    field = new EventControl(&plug, IRECT(300, 100, 400, 120), 1, &events, "field");
    editor->AttachControl(field);
    editor->CreateDrawBitmaps();
  }
  ~MacEditorSetup() { delete editor; }

  MacTestPlug plug;
  std::vector<std::string> events;
  IGraphicsMac* editor = nullptr;
  EventControl* knob = nullptr;
  EventControl* field = nullptr;
};
