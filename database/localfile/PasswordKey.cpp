/*
 * Turns a typed password into a record key and opens a data file with it. MakeTypedPassword
 * chooses the 8-bit or wide form, and DerivePasswordKey sends it to the matching function, which
 * settles the letter case and passes the bytes to the cipher's key derivation. OpenWithPassword
 * runs this path once, and derives again in lower case if the first key is refused. Keys go into a
 * buffer of kRecordKeySize bytes that the caller owns.
 */
#include "database/localfile/PasswordKey.h"

#include <unicode/ustring.h>

#include <cstring>
#include <vector>

#include "common/security/StreamCipher.h"
#include "common/text/CodePages.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

std::u16string WideCased(const std::u16string& text, bool upper) {
  // Case mapping can lengthen text, as when ß becomes SS, hence the room for three units per unit.
  // The call returns the real length, used to trim the buffer; a failure keeps the text as typed.
  std::u16string out(text.size() * 3 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n =
      upper ? u_strToUpper(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                           reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), "", &status)
            : u_strToLower(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                           reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), "", &status);
  if (U_FAILURE(status)) return text;
  out.resize(size_t(n));
  return out;
}

}  // namespace

STypedPassword MakeTypedPassword(const char16_t* password) {
  STypedPassword typed;
  if (!password) return typed;
  const std::u16string wide(password);
  std::string bytes;
  for (const char16_t c : wide) {
    uint8_t b = 0;
    // One character outside code page 1252 moves the whole password to the wide form: é alone
    // stays the byte 0xE9, but é beside a Cyrillic letter does not.
    if (!bWideCharTo1252(c, &b) || b == 0) {
      typed.type = kPasswordWide;
      typed.wide = wide;
      return typed;
    }
    bytes.push_back(char(b));
  }
  typed.text8 = bytes;
  return typed;
}

namespace {

bool bKeepsCase(const std::u16string& resolvedFileName) noexcept {
  return CompareFoldedName(resolvedFileName.c_str(), u"DEFFIC") == 0;
}

void DeriveFromBytes(const std::vector<uint8_t>& bytes, uint8_t key[kRecordKeySize]) {
  CStreamCipher cipher;
  cipher.DeriveKeyFromBytes(bytes.data(), uint32_t(bytes.size()), key);
}

}  // namespace

void DerivePasswordKey8(const std::u16string& resolvedFileName, const std::string& password, bool retry,
                        uint8_t key[kRecordKeySize]) {
  std::memset(key, 0, kRecordKeySize);
  if (password.empty()) return;
  std::string text = password;
  // Tested first, so a retry lower-cases even when the file name keeps the case.
  if (retry) {
    LowerCase8(text.data());
  } else if (!bKeepsCase(resolvedFileName)) {
    UpperCase8(text.data());
  }
  DeriveFromBytes(std::vector<uint8_t>(text.begin(), text.end()), key);
}

void DerivePasswordKeyWide(const std::u16string& resolvedFileName, const std::u16string& password, bool retry,
                           uint8_t key[kRecordKeySize]) {
  std::memset(key, 0, kRecordKeySize);
  if (password.empty()) return;
  std::u16string text = password;
  if (retry) {
    text = WideCased(text, false);
  } else if (!bKeepsCase(resolvedFileName)) {
    text = WideCased(text, true);
  }
  std::vector<uint8_t> bytes;
  for (const char16_t c : text) {
    // Low byte first whatever the machine's order: A, 0x0041, gives 0x41 then 0x00.
    bytes.push_back(uint8_t(c));
    bytes.push_back(uint8_t(c >> 8));
  }
  DeriveFromBytes(bytes, key);
}

void DerivePasswordKey(const std::u16string& resolvedFileName, const STypedPassword& password, bool retry,
                       uint8_t key[kRecordKeySize]) {
  if (password.type == kPasswordText8) {
    DerivePasswordKey8(resolvedFileName, password.text8, retry, key);
  } else {
    DerivePasswordKeyWide(resolvedFileName, password.wide, retry, key);
  }
}

void OpenWithPassword(CDataFile& file, const std::u16string& path, bool readOnly, const std::u16string& resolvedFileName,
                      const char16_t* password) {
  const STypedPassword typed = MakeTypedPassword(password);
  uint8_t key[kRecordKeySize];
  DerivePasswordKey(resolvedFileName, typed, false, key);
  try {
    file.Open(path, readOnly, key, true);
  } catch (const _CXErrorModule7& refused) {
    // An empty password has no case to change, so a second try would use the same key.
    if (refused.Error().nCode != int32_t(kErrWrongPassword) || typed.bIsEmpty()) throw;
    DerivePasswordKey(resolvedFileName, typed, true, key);
    file.Open(path, readOnly, key, true);
  }
}
