// The list box's part of the window description: read in every version
// from 602 to 711 (each item from the version that stores it), written in
// version 624; items after the block length are skipped by older readers.
#include <cstring>
#include <initializer_list>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

// Version 612 stores the block length alone; the first item the length covers, storedValueFlag, is
// read from version 613 on.
constexpr int32_t kFirstWithBlock = 612;

// Type codes whose storage is plain bytes (no pointer, no owned text);
// a stored value of another kind keeps no bytes from the description.
constexpr uint8_t kPlainStorageTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 26, 27, 81};

bool bPlainStorage(uint8_t type) {
  for (uint8_t plain : kPlainStorageTypes)
    if (plain == type) return true;
  return false;
}

// The typed value record: the type code's low byte (0: none), the storage
// size, then a string record for texts or the raw storage bytes.
void ReadTypedValue(CBinaryStream& stream, CTypedValue& value) {
  // Cleared first, so the early returns that set nothing leave the caller with no value instead of
  // an old one.
  value = CTypedValue();
  const uint8_t type = uint8_t(stream.ReadInt32());
  if (type == 0) return;
  const uint32_t size = stream.ReadInt32();
  if (type == kTypeString || type == kTypeOwnWideText) {
    std::u16string text;
    bReadDescText(stream, text);
    // An empty text leaves no value, so a value written as an empty text does not come back as a
    // text.
    if (!text.empty()) value.SetString(text.c_str());
    return;
  }
  // The size is bounded by the bytes present; only plain storage keeps them.
  const uint32_t present = std::min(size, stream.nRemaining());
  uint8_t storage[kTypedValueDataSize] = {};
  // With a stated size of 40 and 25 bytes left, present is 25; kept is cut further to what the
  // storage holds. The remainder is then passed over, so the stream stands behind the record
  // whatever becomes of the value.
  const uint32_t kept = std::min(present, kTypedValueDataSize);
  stream.ReadBytes(storage, kept);
  stream.bSetPosition(stream.nPosition() + (present - kept));
  // Tested only after the bytes are consumed: a refused type or an oversized value is dropped
  // without shifting the items that follow.
  if (!bPlainStorage(type) || size > kTypedValueDataSize) return;
  value.SetType(type);
  uint32_t rawSize = kTypedValueDataSize;
  value.nGetRawSize(&rawSize);
  // The type is set before its raw size is asked for; the copy then takes the smaller of that size
  // and the bytes kept.
  const uint32_t used = std::min(kept, rawSize);
  std::memcpy(value.pData(), storage, used);
  value.m_nType &= uint16_t(~0x0500);
  // A value with no content stands for no value.
  bool any = false;
  // Only a value of at most two bytes is dropped for being zero: a two-byte 0 becomes no value, a
  // four-byte 0 stays a value of its type.
  for (uint32_t i = 0; i < used; ++i) any = any || storage[i];
  if (!any && used <= 2) value = CTypedValue();
}

// The text of a wide or 8-bit text value (8-bit texts are code page 1252).
bool bValueText(CTypedValue& value, std::u16string& out) {
  // The wide form is tried first, the 8-bit form only when that fails. The 8-bit branch appends,
  // so out must come in empty; a null text pointer counts as an empty text.
  const char16_t* wide = nullptr;
  if (value.nGetTextW(&wide) == 0) {
    out = wide ? wide : u"";
    return true;
  }
  const char* narrow = nullptr;
  if (value.nGetTextA(&narrow) != 0) return false;
  for (const char* c = narrow ? narrow : ""; *c; ++c) out += nAnsi1252ToWideChar(uint8_t(*c));
  return true;
}

// Writes the record ReadTypedValue takes back. It works on a copy because bValueText needs a value
// it may change. A value that yields no text is written as the single 0 that stands for none.
bool bWriteTypedValue(CBinaryStream& stream, const CTypedValue& source) {
  CTypedValue value(source);
  const uint8_t type = value.nLowType();
  if (type == kTypeEmpty) return stream.WriteInt32(0);
  // Texts, and values whose storage refers to memory, are written as text.
  if (!bPlainStorage(type)) {
    std::u16string copy;
    if (!bValueText(value, copy)) return stream.WriteInt32(0);
    // The size counts the bytes with the terminator: "abc" gives (3 + 1) * 2 = 8. ReadTypedValue
    // reads this number but does not use it for texts.
    return bWriteInts(stream, {kTypeString, int32_t((copy.size() + 1) * 2)}) && bWriteDescText(stream, copy);
  }
  uint32_t size = 0;
  value.nGetRawSize(&size);
  size = std::min(size, kTypedValueDataSize);
  return bWriteInts(stream, {type, int32_t(size)}) && stream.WriteBytes(value.pData(), size);
}

}  // namespace

bool CListBox::bWriteDescription(CBinaryStream& stream) noexcept {
  return bWriteCommonPart(stream) && bWriteListPart(stream);
}

void CListBox::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  // The list part starts where the common part ends, so it is not read once an error is pending.
  if (bHasPendingError()) return;
  ReadListPart(stream);
}

// Nothing in the stream names an item, so order and number must match what ReadListPart takes for
// kWrittenVersion. Each group is written before "&& ok" is evaluated: later groups still go out
// after a failure, and the result still reports it.
bool CListBox::bWriteListPart(CBinaryStream& stream) noexcept {
  bool ok = bWriteInts(stream, {kWrittenVersion, multipleSelection, fillMode == kFillByProgram ? 1 : 0, programmedBrowse});
  ok = bWriteDescText(stream, initialRowsText) && bWriteDescText(stream, SourceText()) &&
       bWriteDescText(stream, browseItem) && ok;
  ok = stream.WriteInt32(uint32_t(ascendingBrowse)) && ok;
  ok = bWriteDescText(stream, displayedItem) && bWriteDescText(stream, storedItem) && ok;
  ok = bWriteInts(stream, {sorted, languageOptionA, 0, verticalScrollMode, horizontalScrollMode, columnsPerLine,
                           extraFirstRow}) &&
       ok;
  // Both texts exist only with a nonzero extraFirstRow, the same test the reader makes before
  // taking them.
  if (extraFirstRow) ok = bWriteDescText(stream, extraRowCaption) && bWriteDescText(stream, extraRowValue) && ok;
  ok = bWriteTypedValue(stream, searchValue) && ok;
  ok = bWriteInts(stream, {searchOption, browsePixelScrolling, variableRowHeights}) && ok;
  const uint32_t blockAt = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  // The first two zeros fill places the reader takes and drops. The third, after
  // pressHighlightMode, says that no extension follows, so the reader goes straight on to
  // languageOptionE.
  ok = bWriteInts(stream, {storedValueFlag, 0, languageOptionB, nDescribedFillMode(), maximumRows, sortOptions, 0, pixelScrolling,
                           forcedPixelScrolling, tooltipReset, pressHighlightMode, 0, languageOptionE,
                           languageOptionF}) &&
       ok;
  const uint32_t end = stream.nPosition();
  // The length includes its own four bytes: with blockAt at 100 and 14 four-byte items behind it,
  // end is 160 and 60 is stored. The stream then returns to the end for whatever is written next.
  ok = ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
  return ok;
}

void CListBox::ReadListPart(CBinaryStream& stream) noexcept {
  int32_t v = 0;
  // A refused version returns before any field of the list is changed.
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  multipleSelection = ReadInt(stream);
  const int32_t notBound = ReadInt(stream);
  programmedBrowse = ReadInt(stream);
  bReadDescText(stream, initialRowsText);
  bReadDescText(stream, linkedFile);
  bReadDescText(stream, browseItem);
  initialBrowseItem = browseItem;
  // Unless a fallback is given below, an item newer than the description keeps the value the list
  // already had.
  if (v > 605) ascendingBrowse = ReadInt(stream);
  bReadDescText(stream, displayedItem);
  bReadDescText(stream, storedItem);
  sorted = ReadInt(stream);
  if (v > 602) {
    languageOptionA = ReadInt(stream);
    // Takes the unused item written after languageOptionA; without this read each later item would
    // be off by one.
    ReadInt(stream);
  }
  if (v > 603) {
    verticalScrollMode = ReadInt(stream);
    horizontalScrollMode = ReadInt(stream);
  }
  if (v > 604) columnsPerLine = ReadInt(stream);
  if (v > 606) {
    extraFirstRow = ReadInt(stream);
    if (extraFirstRow) {
      bReadDescText(stream, extraRowCaption);
      bReadDescText(stream, extraRowValue);
    }
  }
  if (v > 607) ReadTypedValue(stream, searchValue);
  if (v > 608) searchOption = ReadInt(stream);
  if (v > 609) browsePixelScrolling = ReadInt(stream);
  if (v > 610) variableRowHeights = ReadInt(stream);
  uint32_t blockAt = 0, block = 0;
  if (v >= kFirstWithBlock) {
    blockAt = stream.nPosition();
    block = stream.ReadInt32();
  }
  // Before version 613 the flag is derived: a description that names a stored item counts as
  // having it set.
  storedValueFlag = v >= 613 ? ReadInt(stream) : (storedItem.empty() ? 0 : 1);
  if (v > 613) ReadInt(stream);
  if (v > 614) languageOptionB = ReadInt(stream);
  if (v >= 616) {
    fillMode = ReadInt(stream);
    maximumRows = ReadInt(stream);
  } else {
    // Descriptions before 616 know two fill modes only, told apart by the early notBound item;
    // later ones store the mode itself.
    fillMode = notBound == 0 ? kFillBrowse : kFillByProgram;
  }
  if (v > 616) sortOptions = ReadInt(stream);
  if (v > 617) ReadInt(stream);
  if (v > 618) pixelScrolling = ReadInt(stream);
  if (v > 619) forcedPixelScrolling = ReadInt(stream);
  if (v > 620) tooltipReset = ReadInt(stream);
  pressHighlightMode = v >= 622 ? ReadInt(stream) : -1;
  const int32_t extension = v > 622 ? ReadInt(stream) : 0;
  extensionOption = 0;
  extensionValue = CTypedValue();
  if (extension) {
    extensionOption = ReadInt(stream);
    // A nonzero kind is followed by a number, zero by a text. The text after extensionKind is read
    // only to move past it.
    if (const int32_t kind = ReadInt(stream); kind != 0) {
      extensionValue.SetInt32(ReadInt(stream));
    } else {
      std::u16string text;
      bReadDescText(stream, text);
      extensionValue.SetString(text.c_str());
    }
    extensionKind = ReadInt(stream);
    std::u16string dropped;
    bReadDescText(stream, dropped);
  }
  if (v > 623) {
    languageOptionE = ReadInt(stream);
    languageOptionF = ReadInt(stream);
  }
  // A mode outside kFillByProgram to kFillVariable falls back to kFillByProgram.
  TakeFillMode(fillMode < kFillByProgram || fillMode > kFillVariable ? kFillByProgram : fillMode);
  // Runs last, since it needs the block's start and length; a length of 0, as before version 612,
  // leaves the stream where reading stopped.
  if (block) EndRecord(stream, blockAt, block);
}
