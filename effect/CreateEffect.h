#pragma once
// Instance creation shared by the plug-in formats.
class DravoltOrvandel;
struct IPlugInstanceInfo;

// One new effect built with the format's instance information, or null when
// no memory could be had. Creation is serialised across the module by one
// lock, ready before the first call.
DravoltOrvandel* CreateEffect(const IPlugInstanceInfo& info);
