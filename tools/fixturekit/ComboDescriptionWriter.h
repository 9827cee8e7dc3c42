#pragma once
// Writer of the combo box's part of a field record (kind 14), in any
// version from 2 to 103: each item from the version that stores it, the
// record length from version 4. The list part and the edit part are whole
// field records of their own.
#include <cstdint>
#include <string>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct ComboPartSpec {
  int32_t version = 12;
  Bytes listRecord;  // the list part's record (kind 7 first)
  int32_t buttonWidth = 15, editable = 0, legacyDropHeight = 100, autoComplete = 1;
  int32_t dropUsesListWidth = 0, nullWhenNoRow = 0, imageList = 0;
  Bytes editRecord;  // the edit part's record, written when editable
  std::u16string popupWindow;
  int32_t keepDropSize = 1, rememberDropSize = 1, inputHistory = 0, rowValueIsText = 0, selectionHistory = 0;
  int32_t fullScreenDrop = 0, extraOption = 0;
};

Bytes ComboPart(const ComboPartSpec& spec);

}  // namespace fixture
