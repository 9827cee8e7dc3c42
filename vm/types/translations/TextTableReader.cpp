// Reader of the stored text table of one language.
#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"
#include "vm/types/translations/ElementTexts.h"
#include "common/security/Secrets.h"

namespace {

constexpr uint32_t kHighestVersion = 7;
constexpr uint32_t kHighestSubVersion = 7;
constexpr uint32_t kVersionHeaderString = 3, kVersionEnciphered = 4, kVersionSizedBlocks = 5, kVersionWideTexts = 6,
                   kVersionCodePage = 7;

// Reads one text of length characters into the table's block.
bool bReadText(CBinaryStream& stream, uint32_t version, uint32_t length, uint32_t charsetCodePage,
               std::u16string& text) {
  if (version < kVersionWideTexts) {
    // The text is followed by a 0, so length + 1 bytes must be there: length 5 with 5 bytes left
    // is refused. The test also keeps length + 1 from wrapping.
    if (length >= stream.nRemaining()) return false;
    std::string narrow(length + 1, '\0');
    if (!stream.ReadBytes(narrow.data(), length + 1)) return false;
    narrow.resize(strnlen(narrow.c_str(), length));
    text.resize(narrow.size());
    int32_t n = narrow.empty() ? 0 : nMultiByteToWide(charsetCodePage, narrow.data(), int32_t(narrow.size()), text.data(), int32_t(text.size()));
    // A conversion that answers 0 or less leaves an empty text and still counts as read.
    text.resize(size_t(std::max(n, 0)));
    return true;
  }
  // The call without a buffer only measures, terminating 0 included: an answer of 6 means 5
  // characters. The length word of the table is not used from version 6 on.
  int32_t needed = stream.nReadWide(nullptr, -1, kStringRecordOrAnsi, kCodePage1252);
  if (needed < 1) return false;
  text.resize(size_t(needed));
  stream.nReadWide(text.data(), needed, kStringRecordOrAnsi, kCodePage1252);
  text.resize(size_t(needed) - 1);
  return true;
}

// A sized block's end, or -1.
int64_t nBlockEnd(CBinaryStream& stream, uint32_t version) {
  return version >= kVersionSizedBlocks ? stream.nReadInt32Checked(nullptr) : 0;
}

// An end of 0 means the version has no sized blocks. Otherwise the stream jumps to the end, past
// fields that were not read; a negative end fails.
bool bCloseBlock(CBinaryStream& stream, int64_t end) { return end == 0 || (end > 0 && stream.bSetPosition(uint32_t(end))); }

}  // namespace

const char16_t* CTextTable::pszText(uint32_t number) const {
  // Offset 0 sorts before every entry of the same number, so the search lands on the first of
  // them. With (7, 0) and (7, 12) text 7 is the one at offset 0.
  auto found = std::lower_bound(index.begin(), index.end(), std::make_pair(number, 0u));
  return found != index.end() && found->first == number ? block.data() + found->second : nullptr;
}

bool bParseTextTable(const uint8_t* bytes, uint32_t size, uint32_t charsetCodePage, CTextTable& table) {
  CBinaryStream stream;
  if (!bytes || !stream.WriteBytes(bytes, size) || !stream.bSetPosition(0)) return false;
  uint32_t version = stream.ReadInt32();
  if (version == 0 || version > kHighestVersion || stream.bReadPastEnd()) return false;
  if (version >= kVersionEnciphered) {
    // The 4 bytes of the version stay plain, which is why it can be read before the key is set.
    stream.SetPlainPrefix(4);
    if (!stream.bSetPackMode(1) || !stream.MarkEnciphered() || !stream.SetKeyFromPassword(secrets::TextTablePassword().c_str(), nullptr))
      return false;
  }
  if (version >= kVersionSizedBlocks && stream.ReadInt32() > kHighestSubVersion) return false;

  int64_t end = nBlockEnd(stream, version);
  table.resourceId = stream.ReadInt64();
  if (version >= kVersionHeaderString && !stream.bSkipString(kStringRecordOrAnsi)) return false;
  uint32_t count = stream.ReadInt32();
  table.base = version >= 2 ? stream.ReadInt32() : 0;
  table.highest = stream.ReadInt32();
  table.codePage = version >= kVersionCodePage ? stream.ReadInt32() : 0;
  if (!bCloseBlock(stream, end)) return false;
  // Each text needs at least its number and length, 8 bytes, so 80 remaining bytes allow no more
  // than 10 texts. The total only sizes the reserve below.
  uint32_t total = stream.ReadInt32();
  // Counts from the table are checked against the bytes that are there.
  if (stream.bReadPastEnd() || count > stream.nRemaining() / 8 || total > stream.nRemaining()) return false;
  table.block.reserve(total);
  std::u16string text;
  for (uint32_t i = 0; i < count; ++i) {
    end = nBlockEnd(stream, version);
    uint32_t number = stream.ReadInt32(), length = stream.ReadInt32();
    if (end < 0 || stream.bReadPastEnd() || !bReadText(stream, version, length, charsetCodePage, text) ||
        !bCloseBlock(stream, end))
      return false;
    // An offset stays valid when the block grows and moves; a pointer would not.
    table.index.emplace_back(number, uint32_t(table.block.size()));
    table.block.insert(table.block.end(), text.begin(), text.end());
    table.block.push_back(0);
  }
  if (stream.bReadPastEnd()) return false;
  // Stable, so texts with the same number keep their stored order, on which the lookup in pszText
  // relies.
  std::stable_sort(table.index.begin(), table.index.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}
