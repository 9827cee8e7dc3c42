/*
 * Turns the wide names of a description into the code page 1252 bytes kept in a file block, and
 * back. Both directions pass through SIdentificationNames: storing goes from the description to
 * that pair and on to the zero-filled fields, loading runs the same path in reverse, and no state
 * is kept between calls.
 */
#include "database/localfile/IdentificationNames.h"

#include <algorithm>
#include <cstring>

#include "common/text/CodePages.h"
#include "database/descriptions/FileDescription.h"

namespace {

}  // namespace

std::string StoredIdentificationName(const std::u16string& name) {
  std::string stored;
  for (char16_t character : name.substr(0, kIdentificationNameLength)) {
    uint8_t byte = '?';
    // A character that maps to byte 0 is replaced as well, because a 0 inside the name would end
    // the field early when LoadField reads it.
    if (!bWideCharTo1252(character, &byte) || byte == 0) byte = '?';
    stored.push_back(char(byte));
  }
  return stored;
}

std::u16string WideIdentificationName(const std::string& stored) {
  std::u16string name;
  for (char byte : stored) name.push_back(nAnsi1252ToWideChar(uint8_t(byte)));
  return name;
}

namespace {

void StoreField(const std::string& name, uint8_t* field) noexcept {
  // At most 32 of the 33 bytes are copied, so the last one keeps the 0 set here.
  std::memset(field, 0, kIdentificationNameField);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), kIdentificationNameLength));
}

std::string LoadField(const uint8_t* field) {
  const auto* bytes = reinterpret_cast<const char*>(field);
  return std::string(bytes, strnlen(bytes, kIdentificationNameLength));
}

}  // namespace

SIdentificationNames IdentificationNamesOf(const CFileDescription& description) {
  return {StoredIdentificationName(description.IdentificationName1()), StoredIdentificationName(description.IdentificationName2())};
}

void SetDescriptionNames(CFileDescription& description, const SIdentificationNames& names) {
  description.SetIdentificationNames(WideIdentificationName(names.first), WideIdentificationName(names.second));
}

void StoreIdentificationNames(const SIdentificationNames& names, uint8_t* fileBlock) noexcept {
  StoreField(names.first, fileBlock);
  StoreField(names.second, fileBlock + kIdentificationNameField);
}

SIdentificationNames LoadIdentificationNames(const uint8_t* fileBlock) {
  return {LoadField(fileBlock), LoadField(fileBlock + kIdentificationNameField)};
}
