#pragma once
// A small plug-in for the extras' tests: four parameters of every type, a
// settable host, API and tempo, and a record of what the host was told.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/IPlugBase.h"

class ExtrasPlug : public IPlugBase
{
public:
  explicit ExtrasPlug(int nPresets = 1, bool hasStateChunks = false, int nParams = 4)
    : IPlugBase(nParams, "2-2", nPresets, "DravoltOrvandel", "", "Dravolt", 0x10200, MakeFourCC('D', 'v', 'O', 'r'),
                MakeFourCC('D', 'v', 'L', 't'), 0, false, hasStateChunks, false, kAPIRTAS)
  {
    if (nParams > 0) GetParam(0)->InitDouble("Threshold", -10.0, -60.0, 0.0, 0.1, "dB");
    if (nParams > 1) GetParam(1)->InitInt("Ratio", 4, 1, 20);
    if (nParams > 2) GetParam(2)->InitBool("Bypass", false);
    if (nParams > 3)
    {
      GetParam(3)->InitEnum("Model", 1, 4);
      for (int i = 4; i < nParams; ++i) GetParam(i)->InitDouble("Extra", 0.5, 0.0, 1.0, 0.001, "", "", 2.0);
    }
    mHeard = mShown = Values();
  }

  void BeginInformHostOfParamChange(int idx) override { Log("begin " + std::to_string(idx)); }
  void InformHostOfParamChange(int idx, double normalized) override
  {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "change %d %g", idx, normalized);
    Log(buf);
  }
  void EndInformHostOfParamChange(int idx) override { Log("end " + std::to_string(idx)); }
  void InformHostOfProgramChange() override { Log("program"); }
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return mTempo; }
  void GetTimeSig(int* num, int* den) override { *num = 4; *den = 4; }
  void GetTime(ITransportInfo* info) override { *info = ITransportInfo(); }
  void RequestEditorResize(int, int) override {}
  bool SendMidiMessage(IMidiMessage*) override { return false; }
  HostCode GetHost() override
  {
    Log("get host");
    return mHost;
  }
  PlugAPI GetAPI() override { return mAPI; }
  void OnParamChange(int idx) override
  {
    IPlugBase::OnParamChange(idx);
    ++mParamChanges;
    mHeard[(size_t) idx] = GetParam(idx)->Value();
  }
  void RefreshParamControls() override
  {
    IPlugBase::RefreshParamControls();
    mShown = Values();
  }

  // Parameter values in index order.
  std::vector<double> Values() const
  {
    std::vector<double> v;
    for (int i = 0; i < NParams(); ++i) v.push_back(GetParam(i)->Value());
    return v;
  }
  void Log(const std::string& s) { mCalls.push_back(s); }

  double mTempo = 120.0;
  int mParamChanges = 0;
  std::vector<double> mHeard;  // each parameter's value when the plug-in last heard of it
  std::vector<double> mShown;  // the values the controls were last refreshed with
  std::vector<std::string> mCalls;
};
