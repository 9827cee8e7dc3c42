#pragma once
// Writer of the field records of window descriptions and of a window's list
// of fields, in the old form (a count, then the records) and the sized form
// (marker 0xB3F4F2A7, version 1701, a count, then entries with their size).
// Each item of a field record's common part is written from the version
// that stores it; knobs damage a list on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct FieldBaseSpec {
  int32_t version = 607;
  std::u16string name;
  uint64_t identity = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t minWidth = 0, minHeight = 0, maxWidth = 2147483647, maxHeight = 2147483647;
  uint32_t visibility = 1;
  std::u16string text5, text6, text9;
  int32_t state = 0;
  std::u16string toolTip, text7, text8;
  std::u16string text2, text3, text4;
  int32_t integer2 = 0;
};

struct FieldRecordSpec {
  uint32_t kind = 0;
  int32_t version = 617;
  Bytes appearance;  // the appearance part, as its owner writes it
  FieldBaseSpec base;
  int32_t x = 0, y = 0;
  std::u16string caption;
  int32_t plane = 0;
  std::u16string initialValue;
  uint16_t anchorFlags = 0;
  std::u16string binding;
  bool formula = false;
  int32_t formulaVersion = 900, formulaValue = 0;
  int32_t tabStop = 1, tabFlag2 = 1, shortcut = 0, followContainer = 0, tabIndex = -1;
  std::u16string note;
  int32_t order = 0;
  int32_t rates[4] = {1000, 1000, 1000, 1000};
  int32_t rememberMode = 0;
  std::u16string extraText, alias;
  uint8_t extraValue[8] = {};
  std::vector<int32_t> planes;
  Bytes tail;  // items of a newer writer, after the common part
  // The kind's own part; by default an empty block (a 0 word and a 0 byte).
  Bytes kindPart{0, 0, 0, 0, 0};
};

// One record: the kind code, the common part with its size, the kind part.
Bytes FieldRecord(const FieldRecordSpec& spec);

struct FieldListEntrySpec {
  Bytes record;
  std::optional<uint32_t> size;  // the sized form's entry size (default: exact)
  Bytes padding;                 // bytes after the record inside the entry
};

struct FieldListSpec {
  bool sized = true;
  int32_t version = 1701;
  std::optional<uint32_t> count;  // default: the number of entries
  std::vector<FieldListEntrySpec> entries;
};

Bytes FieldList(const FieldListSpec& spec);

// A whole window description: kind 2, the format word, the window part of
// version `version` (7001 to 7250; each item from the version that stores
// it), the menus, the word of version 7116 and the field list. A packed
// part is written as a stored block (kind 0, its length, the bytes) after
// the packed flag; 7001 is always packed. Items that a reader passes over
// are written as zeros.
struct WindowSpec {
  uint32_t kind = 2;
  uint32_t format = 0x00060007;
  int32_t version = 7125;
  bool packed = false;
  FieldBaseSpec base;
  Bytes appearance;  // the window's appearance record
  std::optional<uint32_t> sizedLength;  // default: exact
  Bytes sizedTail;  // bytes of a newer writer at the end of the sized part
  int32_t openPosition = 3;
  std::u16string title, imageName, imageName2;
  uint32_t statusBar = 0, titleBar = 1, systemMenu = 1, minimizeBox = 1, maximizeBox = 1, scrollBars = 0;
  uint32_t independentContext = 0;
  std::u16string groups;
  uint32_t resizable = 1;
  int32_t borderStyle = 0, imageMode = 1;
  Bytes imageFrame;  // written after a 1 when not empty
  int32_t valueB = 0;
  std::u16string helpText;  // a help button when not empty
  uint32_t showCountdown = 1;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t countdownDelay = 0;
  std::u16string countdownButton;
  int32_t valueC = 1;
  std::u16string stringB;
  std::vector<int32_t> pairs;  // item 31: written with its flag when not empty
  std::vector<int32_t> namedRecordVersions;  // item 33: one empty record each
  int32_t handheldMode = 0;
  uint32_t doneButton = 0;
  int32_t valueG = 0;
  std::u16string stringC, stringD, stringE;
  uint32_t moveCursorToDefault = 0;
  std::u16string stringF;
  int32_t valueH = 0;
  int32_t descRect[4] = {0, 0, 0, 0};
  uint32_t styles[2] = {0, 0};
  int32_t valueA = 0;  // item 56, or the word after the menus in 7116
  int32_t item57 = 0;
  uint32_t noDefaultBackground = 0;
  int32_t valueI = 0;
  std::u16string stringG;
  int32_t zoom = 0;
  int32_t valueF = 0;
  Bytes mainMenu;              // the main menu's record
  std::vector<Bytes> popups;   // the popup menus' records
  Bytes fieldList;
};

Bytes WindowDescription(const WindowSpec& spec);

}  // namespace fixture
