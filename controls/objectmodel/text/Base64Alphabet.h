#pragma once
// Base64 over an alphabet object, without fill characters: every 3 bytes
// give 4 characters, a last group of 1 or 2 bytes gives 2 or 3 characters,
// and a line break (CR LF) follows every groupsPerLine whole groups.
// Decoding skips line breaks. With no output both answer the count only.
#include <cstddef>
#include <cstdint>

class IBase64Alphabet {
 public:
  virtual char Character(uint8_t value) const noexcept = 0;  // 0: value 0-63 to character
  virtual uint8_t Value(char character) const noexcept = 0;  // 1: character to value

 protected:
  ~IBase64Alphabet() = default;
};

// "A"-"Z", "a"-"z", "0"-"9", "+", "/"; back, anything else reads as 63.
const IBase64Alphabet& StandardBase64Alphabet() noexcept;

// Characters written, the terminating 0 (written after them) not counted.
size_t nEncodeBase64(const IBase64Alphabet& alphabet, const uint8_t* bytes, size_t count, size_t groupsPerLine,
                     char* output) noexcept;
// Bytes written; text is 0-terminated.
size_t nDecodeBase64(const IBase64Alphabet& alphabet, const char* text, uint8_t* output) noexcept;
