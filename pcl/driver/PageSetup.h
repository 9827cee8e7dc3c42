#pragma once
// The page set-up record that the printing caller passes to the driver:
// 19 little-endian 32-bit words, read on entry and filled on success with
// the page geometry in micrometres. Word 18 holds the address of the
// printer model name (a wide text, null or empty for none).
#include <cstdint>

struct PageSetupRecord {
  uint32_t words[19];
};
static_assert(sizeof(PageSetupRecord) == 76);

enum PageSetupWord : uint32_t {
  kSetupSize = 0,
  kSetupVersion = 1,
  kSetupPageHeight = 5,
  kSetupPageWidth = 7,
  kSetupTopMargin = 9,
  kSetupBottomMargin = 11,
  kSetupLeftMargin = 13,
  kSetupRightMargin = 15,
  kSetupPaperGiven = 16,
  kSetupPaperCode = 17,
  kSetupModelName = 18,
};

inline constexpr uint32_t kPageSetupSize = 76;
inline constexpr uint32_t kPageSetupVersion = 2;

// The kit's paper size number for the record's paper (1 when none is given
// or the code is not known).
uint32_t nKitPaperSize(const PageSetupRecord& record) noexcept;
// A kit length in inches as micrometres, truncated.
uint32_t nMicrometres(float inches) noexcept;
