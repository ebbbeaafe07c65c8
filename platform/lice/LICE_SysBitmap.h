#pragma once
// The editor's back buffer. Memory pixels here; the Windows window gives it a
// device context to copy from.
#include "platform/lice/LICE_MemBitmap.h"

class LICE_SysBitmap : public LICE_MemBitmap
{
public:
  LICE_SysBitmap(int w = 0, int h = 0) : LICE_MemBitmap(w, h) {}
};
