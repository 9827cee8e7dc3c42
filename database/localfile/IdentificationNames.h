#pragma once
// The two identification names that tie a data file and its index, memo
// and full-text files together. Every part file keeps them in the first
// 66 bytes of its file block: two fields of 33 bytes, each at most 32
// characters of code page 1252 ended by a 0 byte (bytes after the 0 are
// not significant).
#include <cstdint>
#include <string>

class CFileDescription;

inline constexpr uint32_t kIdentificationNameField = 33;
inline constexpr uint32_t kIdentificationNameLength = kIdentificationNameField - 1;

struct SIdentificationNames {
  std::string first;  // code page 1252 bytes, at most 32
  std::string second;
  bool operator==(const SIdentificationNames&) const = default;
};

// One name in its stored form (see below) and back.
std::string StoredIdentificationName(const std::u16string& name);
std::u16string WideIdentificationName(const std::string& stored);
// The description's names in their stored form: characters that code page
// 1252 lacks become '?', names longer than 32 characters are cut.
SIdentificationNames IdentificationNamesOf(const CFileDescription& description);
// Gives the description the names read from a file.
void SetDescriptionNames(CFileDescription& description, const SIdentificationNames& names);
// Writes both fields into a file block (bytes 0 to 65).
void StoreIdentificationNames(const SIdentificationNames& names, uint8_t* fileBlock) noexcept;
// Reads both fields of a file block; a field without its 0 byte is taken
// at its first 32 bytes.
SIdentificationNames LoadIdentificationNames(const uint8_t* fileBlock);
