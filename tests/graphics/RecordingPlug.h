/*
 * Records, as short formatted strings appended to mCalls in call order, the host-facing calls the
 * editor makes on the plug-in: GUI parameter sets, begin, inform and end of a change, host menus
 * and resize requests. Transport queries answer fixed values (sample position 0, tempo 120, 4/4),
 * program changes are ignored and MIDI sends report failure.
 */
#pragma once
// A plug-in that records what the editor and its controls call on it.
#include <cstdio>
#include <string>
#include <vector>
#include "framework/IPlugBase.h"

class RecordingPlug : public IPlugBase
{
public:
  explicit RecordingPlug(int nParams = 4)
    : IPlugBase(nParams, "1-1", 0, "Test", "Test", "Orvandel", 0x00010000, MakeFourCC('T', 'e', 's', 't'),
                MakeFourCC('O', 'r', 'v', 'd'), 0, false, false, false, kAPIVST3)
  {
    // Every parameter starts as a double named p over 0 to 1 in steps of 0.01 with value 0.
    for (int i = 0; i < nParams; ++i) GetParam(i)->InitDouble("p", 0.0, 0.0, 1.0, 0.01);
  }

  void SetParameterFromGUI(int paramIdx, double normalized) override
  {
    // Recorded before the base call, so anything the base triggers is recorded after this entry.
    Record("gui %d %g", paramIdx, normalized);
    IPlugBase::SetParameterFromGUI(paramIdx, normalized);
  }
  void BeginInformHostOfParamChange(int paramIdx) override { Record("begin %d", paramIdx); }
  void InformHostOfParamChange(int paramIdx, double normalized) override { Record("inform %d %g", paramIdx, normalized); }
  void EndInformHostOfParamChange(int paramIdx) override { Record("end %d", paramIdx); }
  void ShowHostParamMenu(int paramIdx, int x, int y) override { Record("menu %d %d %d", paramIdx, x, y); }
  void InformHostOfProgramChange() override {}
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* num, int* den) override { *num = *den = 4; }
  void GetTime(ITransportInfo*) override {}
  void RequestEditorResize(int w, int h) override { Record("resize %d %d", w, h); }
  bool SendMidiMessage(IMidiMessage*) override { return false; }

  std::vector<std::string> mCalls;

private:
  template <class... A>
  void Record(const char* fmt, A... args)
  {
    char buf[96];
    // snprintf cuts longer records to 95 characters plus the terminator.
    std::snprintf(buf, sizeof(buf), fmt, args...);
    mCalls.push_back(buf);
  }
};
