#pragma once
#include <cstdint>

#include "common/charsets/MessageSource.h"

// The language's nation numbers against locale ids, GDI character sets, the
// development environment's language codes and the nations' names.
struct SNation {
  uint32_t nNation;
  uint32_t nNameMessage;   // message id of the name in the virtual machine's table
  uint32_t nOrdinal;
  uint32_t nLanguageCode;
  char16_t szCode[3];
  char16_t szLocale[6];
};

constexpr uint32_t kNationCount = 65;
constexpr uint32_t kNationDefaultLcid = 1024;

const SNation* pFindNation(uint32_t nNation) noexcept;
uint32_t nNationToLcid(uint32_t nNation) noexcept;
uint32_t nNationToCharset(uint32_t nNation) noexcept;
uint32_t nNationToLanguageCode(uint32_t nNation) noexcept;
int32_t nLanguageCodeToNation(uint32_t nLanguageCode) noexcept;

// Longest nation name read from the message table, in characters.
constexpr uint32_t kNationNameMax = 255;
// Loads the nation's name message into the heap string *pName; an unknown
// nation or a failed lookup frees it and leaves it null. Answers the
// lookup's result, 0 then.
uint32_t nGetNationName(uint32_t nNation, char16_t** pName, PFN_nLoadMessageText pLoad) noexcept;
