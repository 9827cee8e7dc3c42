/*
 * Translates the caller's paper codes to the kit's size numbers through a small table, and kit
 * lengths to whole micrometres.
 */
#include "pcl/driver/PageSetup.h"

namespace {

struct PaperCode {
  uint32_t code;  // the caller's paper code
  uint32_t kitPaperSize;
};

constexpr PaperCode kPaperCodes[] = {
    {1, 0},   {2, 0},   {4, 13},  {5, 2},   {7, 15},  {8, 11},  {9, 1},   {10, 1},  {11, 12},
    {12, 6},  {13, 7},  {14, 16}, {20, 18}, {27, 21}, {31, 20}, {43, 9},  {69, 8},  {70, 4},
};

constexpr uint32_t kDefaultKitPaperSize = 1;

}  // namespace

uint32_t nKitPaperSize(const PageSetupRecord& record) noexcept {
  if (record.words[kSetupPaperGiven] == 0) return kDefaultKitPaperSize;
  for (const PaperCode& paper : kPaperCodes) {
    if (paper.code == record.words[kSetupPaperCode]) return paper.kitPaperSize;
  }
  return kDefaultKitPaperSize;
}

uint32_t nMicrometres(float inches) noexcept {
  constexpr float kMicrometresPerInch = 25400;
  const float value = inches * kMicrometresPerInch;
  // 8.5 inches give 215900. Zero, negative and NaN lengths give 0, because converting a negative
  // float to an unsigned integer is undefined.
  return value > 0 ? uint32_t(value) : 0;
}
