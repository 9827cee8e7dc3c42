#pragma once
// Internal errors of the full-text indexes.
#include <cstdint>

enum FullTextError : uint32_t {
  kErrBadOption = 72130,          // (file) an option identifier outside 0 to 8
  kErrWordLevel = 72353,          // a word-splitting level of 2 or more
  kErrNoIndexName = 73501,        // a full-text index without a name
  kErrNoIndexItems = 73502,       // (index) a full-text index without items
  kErrUnknownIndexItem = 73503,   // (item, index, file) an item name the file lacks
  kErrMissingWord = 73505,        // (word, index, file) a word entry to remove is missing
  kErrOption5Refused = 73512,     // option 5 with a non-empty block
  kErrOption6Refused = 73513,     // option 6 with a non-empty block
  kErrOption7Refused = 73514,     // option 7
  kErrOption7With6 = 73518,       // option 7 beside option 6
  kErrOption7With1 = 73519,       // option 7 beside option 1
  kErrNoFullTextIndex = 73520,    // (index, source) no full-text index of the name
};

// The lines a comparison of two full-text indexes adds for a difference in
// their items or their options, (index).
inline constexpr uint32_t kItemsDifferMessage = 5763;
inline constexpr uint32_t kOptionsDifferMessage = 5764;

// Raises the internal error with its message inserts (wide texts).
[[noreturn]] void RaiseFullTextError(uint32_t code, const char16_t* first = nullptr, const char16_t* second = nullptr,
                                     const char16_t* third = nullptr);
