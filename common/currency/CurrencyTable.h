#pragma once
#include <cstdint>

#include "common/charsets/MessageSource.h"

// The currencies with their fixed rates to the euro (units for one euro,
// times 1 000 000; 0 = no fixed rate), exported by the virtual machine.
constexpr uint16_t kCurrencyCount = 36;
constexpr uint32_t kCurrencyNameLength = 8;

struct SCurrencyTable {
  const int32_t* pRates;
  const char16_t (*pNames)[kCurrencyNameLength];
  uint16_t nCount;
};

// The table, built on the first call with the given message source (message
// 3389 is the word for a free slot; without it the slot names stay as built).
const SCurrencyTable* pGetCurrencyTable(PFN_nLoadMessageText pLoad) noexcept;
