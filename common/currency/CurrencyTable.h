#pragma once
#include <cstdint>

// The currencies with their fixed rates to the euro (units for one euro,
// times 1 000 000; 0 = no fixed rate), exported by the virtual machine.
constexpr uint16_t kCurrencyCount = 36;
constexpr uint32_t kCurrencyNameLength = 8;

struct SCurrencyTable {
  const int32_t* pRates;
  const char16_t (*pNames)[kCurrencyNameLength];
  uint16_t nCount;
};

// Source of message 3389 (the word for a free slot); the default answers
// nothing, which keeps the slot names as built.
using PFN_nLoadMessageText = uint32_t (*)(uint32_t nMessage, char16_t* pBuffer, uint32_t nSize);

// The table, built on the first call with the given message source.
const SCurrencyTable* pGetCurrencyTable(PFN_nLoadMessageText pLoad) noexcept;
