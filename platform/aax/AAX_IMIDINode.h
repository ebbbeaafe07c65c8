#pragma once
// A MIDI or transport node of a render record.
#include "platform/aax/AAX.h"

class AAX_ITransport;

class AAX_IMIDINode
{
public:
  virtual ~AAX_IMIDINode() = default;
  // The transport of the current block (transport nodes); null otherwise.
  virtual AAX_ITransport* GetTransport() = 0;
};
