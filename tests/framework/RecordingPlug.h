/*
 * Test doubles that turn plug-in and editor traffic into text lines. RecordingPlug answers the
 * host's time queries with fixed values, and appends a line to its public mCalls for each
 * notification, handler, refresh and resize. RecordingEditor appends to a vector it is handed.
 * Tests clear the log, act, and compare the whole list, so the order of pushes is what they check.
 */
#pragma once
// A plug-in with a recording adapter: implements the host-facing operations
// and records every call in order, so tests can compare whole sequences.
#include <string>
#include <vector>

#include "framework/IPlugBase.h"

class RecordingPlug : public IPlugBase
{
public:
  // The parameter count sets how many values the state tests see: 20 by default.
  RecordingPlug(int nParams = 20, const char* channelIO = "1-1 2-1 3-1 2-2 3-2 4-2", int nPresets = 1,
                int latency = 0)
    : IPlugBase(nParams, channelIO, nPresets, "DravoltOrvandel", "", "Dravolt", 0x10200,
                MakeFourCC('D', 'v', 'O', 'r'), MakeFourCC('D', 'v', 'L', 't'), latency, false, false,
                false, kAPIVST3)
  {
    CreateDelay();
  }

  void BeginInformHostOfParamChange(int idx) override { Log("begin " + std::to_string(idx)); }
  // %g keeps six significant digits, so 0.123456789 is logged as "change 3 0.123457".
  void InformHostOfParamChange(int idx, double normalized) override
  {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "change %d %g", idx, normalized);
    Log(buf);
  }
  void EndInformHostOfParamChange(int idx) override { Log("end " + std::to_string(idx)); }
  void InformHostOfProgramChange() override { Log("program"); }
  // These are fixed answers (position 0, 120 BPM, 4/4, a default transport), so any code reading
  // host time sees the same values on every run.
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* num, int* den) override { *num = 4; *den = 4; }
  void GetTime(ITransportInfo* info) override { *info = ITransportInfo(); }
  void RequestEditorResize(int w, int h) override { Log("resize " + std::to_string(w) + "x" + std::to_string(h)); }
  bool SendMidiMessage(IMidiMessage*) override { Log("midi"); return false; }

  void OnParamChange(int idx) override
  {
    // The base handler runs first, so each "param" line follows handling that has already
    // finished.
    IPlugBase::OnParamChange(idx);
    Log("param " + std::to_string(idx));
  }
  void OnPresetRestored() override { Log("preset restored"); }
  void RefreshParamControls() override
  {
    // This is logged before delegating, so "refresh" comes ahead of anything the base refresh
    // records.
    Log("refresh");
    IPlugBase::RefreshParamControls();
  }

  void Log(const std::string& s) { mCalls.push_back(s); }
  std::vector<std::string> mCalls;
};

// A stand-in editor that records what the plug-in pushes into it.
class RecordingEditor : public IEditorBase
{
public:
  // The log is not owned and must outlive the editor. If a deleted flag is given, it is set on
  // destruction, so a test can tell when the editor was destroyed.
  explicit RecordingEditor(std::vector<std::string>* log, bool* deleted = nullptr) : mLog(log), mDeleted(deleted) {}
  ~RecordingEditor() override
  {
    if (mDeleted) *mDeleted = true;
  }
  void SetParameterFromPlug(int idx, double value, bool normalized) override
  {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "editor %d %g %s", idx, value, normalized ? "norm" : "plain");
    mLog->push_back(buf);
  }
  void CreateDrawBitmaps() override { mLog->push_back("editor bitmaps"); }

private:
  std::vector<std::string>* mLog;
  bool* mDeleted;
};
