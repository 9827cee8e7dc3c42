/*
 * Writes one list box part as a flat run of words and texts whose make-up depends on the version.
 * Items are appended in stored order, each behind a version test, so moving a line changes the
 * format. From version 612 the later items form a block whose length is filled in once its content
 * is known.
 */
#include "tools/fixturekit/ListBoxDescriptionWriter.h"

namespace fixture {

namespace {

void Int(Bytes& out, int32_t value) { AppendU32(out, static_cast<uint32_t>(value)); }
void Text(Bytes& out, const std::u16string& text) {
  const Bytes record = StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

}  // namespace

Bytes ListBoxPart(const ListBoxPartSpec& s) {
  Bytes out;
  const int32_t v = s.version;
  Int(out, v);
  Int(out, s.multipleSelection);
  Int(out, s.notBound);
  Int(out, s.programmedBrowse);
  Text(out, s.initialRows);
  Text(out, s.file);
  Text(out, s.browseItem);
  if (v > 605) Int(out, s.ascending);
  Text(out, s.displayedItem);
  Text(out, s.storedItem);
  Int(out, s.sorted);
  if (v > 602) {
    Int(out, s.languageOptionA);
    Int(out, 0);
  }
  if (v > 603) {
    Int(out, s.verticalScroll);
    Int(out, s.horizontalScroll);
  }
  if (v > 604) Int(out, s.columnsPerLine);
  if (v > 606) {
    Int(out, s.extraFirstRow);
    if (s.extraFirstRow) {
      Text(out, s.extraCaption);
      Text(out, s.extraValue);
    }
  }
  if (v > 607) {
    Int(out, s.searchType);
    // Types 16 and 110 store the text behind its size in bytes, terminator included: "abc" gives
    // (3 + 1) * 2 = 8. Type 0 stores nothing more, and other types take searchRaw behind its size.
    if (s.searchType == 16 || s.searchType == 110) {
      Int(out, static_cast<int32_t>((s.searchText.size() + 1) * 2));
      Text(out, s.searchText);
    } else if (s.searchType != 0) {
      Int(out, static_cast<int32_t>(s.searchRaw.size()));
      out.insert(out.end(), s.searchRaw.begin(), s.searchRaw.end());
    }
  }
  if (v > 608) Int(out, s.searchOption);
  if (v > 609) Int(out, s.browsePixelScrolling);
  if (v > 610) Int(out, s.variableRowHeights);
  const size_t blockAt = out.size();
  // Holds the place of the block length, which is written over at the end.
  if (v >= 612) Int(out, 0);
  if (v >= 613) Int(out, s.storedValueFlag);
  if (v > 613) Int(out, 0);
  if (v > 614) Int(out, s.languageOptionB);
  if (v >= 616) {
    Int(out, s.fillMode);
    Int(out, s.maximumRows);
  }
  if (v > 616) Int(out, s.sortOptions);
  if (v > 617) Int(out, 0);
  if (v > 618) Int(out, s.pixelScrolling);
  if (v > 619) Int(out, s.forcedPixelScrolling);
  if (v > 620) Int(out, s.tooltipReset);
  if (v >= 622) Int(out, s.pressHighlight);
  if (v > 622) {
    Int(out, s.extension);
    if (s.extension) {
      Int(out, s.extensionOption);
      Int(out, s.extensionValueKind);
      // A nonzero kind stores the number as the value, kind 0 the text; the text after
      // extensionKind follows in both cases.
      if (s.extensionValueKind) Int(out, s.extensionNumber);
      else Text(out, s.extensionText);
      Int(out, s.extensionKind);
      Text(out, s.extensionText);
    }
  }
  if (v > 623) {
    Int(out, s.languageOptionE);
    Int(out, s.languageOptionF);
  }
  // Added before the length is taken, so the block length covers them; below 612 they follow with
  // no length.
  out.insert(out.end(), s.newerItems.begin(), s.newerItems.end());
  if (v >= 612) {
    // Counts the length word itself: version 612 without newer items gives 4, version 613 gives 8.
    const uint32_t length = static_cast<uint32_t>(out.size() - blockAt);
    for (int i = 0; i < 4; ++i) out[blockAt + i] = static_cast<uint8_t>(length >> (8 * i));
  }
  return out;
}

}  // namespace fixture
