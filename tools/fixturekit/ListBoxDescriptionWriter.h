#pragma once
// Writer of the list box's part of a field record (kind 7, and the first
// part of every kind built on the list box), in any version from 602 to
// 711: each item from the version that stores it, the block length from
// version 612. Knobs add items of a newer writer after the known ones.
#include <cstdint>
#include <string>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct ListBoxPartSpec {
  int32_t version = 624;
  int32_t multipleSelection = 0, notBound = 1, programmedBrowse = 0;
  std::u16string initialRows, file, browseItem;
  int32_t ascending = 1;
  std::u16string displayedItem, storedItem;
  int32_t sorted = 0, languageOptionA = 1;
  int32_t verticalScroll = 1, horizontalScroll = 1, columnsPerLine = 1;
  int32_t extraFirstRow = 0;
  std::u16string extraCaption, extraValue;
  // The search value: a type code (0: none) with a text, or raw storage.
  uint8_t searchType = 0;
  std::u16string searchText;
  Bytes searchRaw;
  int32_t searchOption = 1, browsePixelScrolling = 0, variableRowHeights = 0;
  int32_t storedValueFlag = 0, languageOptionB = 0, fillMode = 0, maximumRows = 0;
  int32_t sortOptions = -1, pixelScrolling = 1, forcedPixelScrolling = 0, tooltipReset = 1;
  int32_t pressHighlight = -1;
  // The extension block: written when extension is not 0.
  int32_t extension = 0, extensionOption = 0, extensionValueKind = 0, extensionNumber = 0, extensionKind = 0;
  std::u16string extensionText;
  int32_t languageOptionE = 0, languageOptionF = 0;
  Bytes newerItems;  // inside the block, after the known items
};

Bytes ListBoxPart(const ListBoxPartSpec& spec);

}  // namespace fixture
