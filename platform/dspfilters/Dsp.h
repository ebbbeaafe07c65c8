#pragma once
// The filters of the Dsp kit that the effect and its models use.
#include "platform/dspfilters/ButterHighPass.h"
#include "platform/dspfilters/ButterLowPass.h"
#include "platform/dspfilters/ChebyIILowPass.h"
#include "platform/dspfilters/CookbookHighShelf.h"
