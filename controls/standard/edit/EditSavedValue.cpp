// The saved form of an edit field's value: the value's text, except for a
// password text, whose UTF-16 bytes are scrambled with the library's pass
// phrase of saved passwords and written in Base64 without padding.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/encoding/Base64.h"
#include "common/security/Secrets.h"
#include "common/security/StreamCipher.h"
#include "controls/standard/edit/Edit.h"

namespace {

constexpr char kPadding = '=';

bool bScrambled(const CEdit& edit) { return edit.bPassword && edit.nInputKind == CEdit::kText; }

void Scramble(std::vector<uint8_t>& bytes, uint32_t count, bool forth) {
  CStreamCipher cipher;
  cipher.DeriveOwnKey(secrets::EditSavedPassPhrase().c_str());
  if (forth) cipher.Encipher(bytes.data(), count, nullptr);
  else cipher.Decipher(bytes.data(), count, nullptr);
}

}  // namespace

std::u16string CEdit::GetSavedValueText() noexcept {
  const std::u16string text = CField::GetSavedValueText();
  if (!bScrambled(*this) || text.empty()) return text;
  std::vector<uint8_t> bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = uint8_t(text[i] & 0xFF);
    bytes[2 * i + 1] = uint8_t(text[i] >> 8);
  }
  Scramble(bytes, uint32_t(bytes.size()), true);
  char* encoded = nullptr;
  uint32_t length = 0;
  if (!bBase64Encode(bytes.data(), uint32_t(bytes.size()), &encoded, &length)) return {};
  std::string base64(encoded, length);
  std::free(encoded);
  base64.erase(base64.find_last_not_of(kPadding) + 1);
  return std::u16string(base64.begin(), base64.end());
}

void CEdit::SetSavedValueText(const std::u16string& saved) noexcept {
  if (!bScrambled(*this) || saved.empty()) {
    CField::SetSavedValueText(saved);
    return;
  }
  std::string base64;
  for (char16_t c : saved) {
    if (c > 0x7F) return;  // not Base64: nothing is assigned
    base64 += char(c);
  }
  while (base64.size() % 4) base64 += kPadding;
  std::vector<uint8_t> bytes(base64.size() * 3 / 4 + 1);
  const uint32_t count = nBase64Decode(base64.data(), uint32_t(base64.size()), bytes.data());
  Scramble(bytes, count & ~1u, false);
  std::u16string text;
  for (uint32_t i = 0; i + 1 < count; i += 2) text += char16_t(bytes[i] | bytes[i + 1] << 8);
  CField::SetSavedValueText(text);
}
