#pragma once
// Registration of the AAX deliverable: the effect's description, one
// component per channel configuration, and the two creation procedures.
#include "platform/aax/AAX.h"

class AAX_ICollection;
class AAX_IEffectGUI;
class AAX_IEffectParameters;

constexpr const char* kAAXEffectID = "com.Dravolt.aax.DravoltOrvandel";
constexpr const char* kAAXProductNameLines = "DravoltOrvandel\n";
constexpr const char* kAAXMakerNameLines = "Dravolt\nDravolt\n";
constexpr uint32_t kAAXPackageVersion = 0x00010200;

// 0 on success; AAX_ERROR_NULL_OBJECT without a collection or an effect
// descriptor; otherwise the OR of every failed description call, and the
// effect is then not added (maker names and version are still set).
AAX_Result DescribeAAXEffect(AAX_ICollection* collection);

// Creation procedure 0: a new effect's parameters object, or null.
AAX_IEffectParameters* CreateAAXEffect();
// Creation procedure 1: a new editor object without an editor yet, or null.
AAX_IEffectGUI* CreateAAXEditor();
