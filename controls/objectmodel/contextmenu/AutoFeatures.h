#pragma once
// Automatic features of fields (options a field class adds to its context
// menu by itself): each identifier from 29900 to 32115 maps to one bit of
// a 128-bit set, or to none (always available). The application, a window
// and a field switch features off by setting their bits; a field's
// effective set is the union along its containers.
#include <cstdint>

#include "controls/objectmodel/library/StaticObjects.h"

class CField;

inline constexpr uint32_t kFirstAutoFeature = 29900, kLastAutoFeature = 32115;
inline constexpr int32_t kNoFeatureBit = -1;

// The bit of an identifier, or kNoFeatureBit.
int32_t nAutoFeatureBit(uint32_t identifier) noexcept;
// The set holding the identifier's bit, or the empty set.
const CFlagSet& pGetAutoFeatureMask(uint32_t identifier) noexcept;
// The application's set, the field's own, its container's effective set
// and its window's.
CFlagSet EffectiveFeatureSet(CField* field) noexcept;
// 1 when the identifier has no bit or the effective set lacks it.
bool bIsAutoFeatureEnabled(CField* field, uint32_t identifier) noexcept;
// Sets or clears an identifier's bit in a set; false when it has none.
bool SetAutoFeatureDisabled(CFlagSet& set, uint32_t identifier, bool disabled) noexcept;
