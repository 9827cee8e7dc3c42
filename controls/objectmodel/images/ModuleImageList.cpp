/*
 * Answers every fill with false, leaving the buffer, word and error untouched.
 */
#include "controls/objectmodel/images/ModuleImageList.h"

bool CModuleImageList::bFill(const char16_t*, std::vector<uint8_t>&, CXError*) noexcept { return false; }

bool CModuleImageList::bFillWithWord(const char16_t*, std::vector<uint8_t>&, int32_t*, CXError*) noexcept {
  return false;
}
