#pragma once
// The language function that makes a font description from a face name,
// a size and three further numeric words.
#include "vm/builtins/frame/BuiltinFrame.h"

// Defaults of the arguments after the face name.
constexpr int32_t kDefaultFontSize = 12;
constexpr int32_t kDefaultFontWeight = 1;
constexpr int32_t kDefaultFontColour = -3;
constexpr int32_t kDefaultFontStyle = 0;

void MakeFontDescription(SBuiltinCall* call, CComponentBase* library, void** arguments);
