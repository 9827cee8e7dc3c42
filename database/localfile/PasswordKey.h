#pragma once
// The record key of a protected data file: a password is taken in its
// 8-bit code page 1252 form when it survives that conversion (else in its
// wide form), upper-cased, and derived to 16 bytes by the common stream
// cipher's key derivation over its bytes. The retry key derives the
// lower-cased password, for files created before passwords were
// upper-cased. An empty password gives the key of 16 zero bytes.
#include <cstdint>
#include <string>

#include "database/localfile/DataFile.h"

// Type codes of a typed password.
enum : uint32_t {
  kPasswordText8 = 18,
  kPasswordWide = 110,
};

struct STypedPassword {
  uint32_t type = kPasswordText8;
  std::string text8;     // code page 1252 bytes
  std::u16string wide;
  bool bIsEmpty() const noexcept { return type == kPasswordText8 ? text8.empty() : wide.empty(); }
};

STypedPassword MakeTypedPassword(const char16_t* password);

// The file name, resolved through the engine's aliases, decides whether the
// password keeps its case: the name "DEFFIC" keeps it. The 8-bit form is
// keyed from its bytes, the wide form from two bytes per character.
void DerivePasswordKey8(const std::u16string& resolvedFileName, const std::string& password, bool retry,
                        uint8_t key[kRecordKeySize]);
void DerivePasswordKeyWide(const std::u16string& resolvedFileName, const std::u16string& password, bool retry,
                           uint8_t key[kRecordKeySize]);
void DerivePasswordKey(const std::u16string& resolvedFileName, const STypedPassword& password, bool retry,
                       uint8_t key[kRecordKeySize]);

// Opens the data file with the key of the password, checked; a refused key
// is tried once more as the retry key. Other errors pass unchanged.
void OpenWithPassword(CDataFile& file, const std::u16string& path, bool readOnly, const std::u16string& resolvedFileName,
                      const char16_t* password);
