#pragma once
// Writes a component's names block in the sealed form the virtual machine
// opens: "KPNAMES\x01", the payload's length, the payload enciphered with
// the byte-buffer stream's cipher, "KPNAMEND". The payload opens to: u32
// count, count u32 offsets (name number 1 first, relative to the name
// data), then per name number its items ended by a 0 byte; an item is the
// column + 1, the exact and folded spelling columns + 1, a padding byte
// and the name as 0-terminated UTF-16 LE.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A name that reads the same in every column, under its number.
struct CNumberedName {
  uint32_t number;
  std::u16string_view name;
};

class CNamesBlockWriter {
 public:
  // The sealed block of `count` numbers where each listed name (sorted by
  // number) stands in all three columns; empty when it cannot be made.
  static std::vector<uint8_t> SealSameInEveryColumn(uint32_t count, std::span<const CNumberedName> names) noexcept;

  explicit CNamesBlockWriter(uint32_t count);
  // Starts the items of the next name number (1 first).
  void NextNumber();
  // One name of the current number in a column (0-2).
  void AddName(uint8_t column, std::u16string_view name);
  // The sealed block; empty when it could not be enciphered.
  std::vector<uint8_t> Sealed();

 private:
  void EndNumber();

  uint32_t m_count;
  uint32_t m_number = 0;
  std::vector<uint8_t> m_head;
  std::vector<uint8_t> m_data;
};
