/*
 * Parses binding texts into file, item, index and links, and keeps the stored text in step with
 * them. SetText and the item branch of ReadFromDescription go through nParse, which resets the
 * parts, has bParseParts fill them and wipes them again on failure. Set works the other way and
 * builds the text from given parts. A formula skips the parser: its text is stored as read and the
 * item parts stay empty.
 */
#include "controls/objectmodel/binding/FieldBinding.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <new>
#include <string_view>

#include "common/binarystream/BinaryStream.h"
#include "controls/lookup/ValueListCache.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr int32_t kOldestFormula = 900, kNewestFormula = 1000;
constexpr char16_t kFormulaMark[] = u"#FORMULE#=";
constexpr char16_t kPartSeparator = u'\t';

using Text = std::u16string_view;

// The text before the first `separator`, taken off `rest` with it.
Text TakeUntil(Text& rest, char16_t separator) {
  // Without a separator the whole text is the head and rest becomes empty, so callers find a
  // missing part by testing what is left.
  const size_t at = rest.find(separator);
  const Text head = rest.substr(0, at);
  rest = at == Text::npos ? Text{} : rest.substr(at + 1);
  return head;
}

// Cuts a trailing "[n]" off the name into index; false when it is malformed.
bool bSplitIndex(Text& name, int32_t* index) {
  const size_t open = name.find(u'[');
  if (open == Text::npos) return true;
  const size_t close = name.find(u']', open);
  // The closing bracket must be the last character and enclose something: "NOM[3]" gives "NOM" and
  // 3, while "NOM[]" and "NOM[3]x" fail.
  if (close == Text::npos || close + 1 != name.size() || close == open + 1) return false;
  std::string digits;
  for (char16_t c : name.substr(open + 1, close - open - 1)) {
    if (c < u'0' || c > u'9') return false;
    digits.push_back(char(c));
  }
  // A number too large for int32_t is reported as a failure, so it is refused and does not wrap.
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), *index);
  if (failure != std::errc{} || end != digits.data() + digits.size()) return false;
  name = name.substr(0, open);
  return !name.empty();
}

// "file.key.display" or "file.key:display", the display with its index.
bool bParseLink(Text part, BindingLink& link) {
  Text rest = part;
  const Text file = TakeUntil(rest, u'.');
  if (file.empty() || rest.empty()) return false;
  Text key, display;
  // A dot left after the file is taken off means the dotted form, as in "ID.NOM". Otherwise the
  // colon splits it; with no colon either, the display comes out empty and the link is refused.
  if (rest.find(u'.') != Text::npos) {
    key = TakeUntil(rest, u'.');
  } else {
    key = TakeUntil(rest, u':');
  }
  display = rest;
  if (key.empty() || display.empty() || !bSplitIndex(display, &link.index)) return false;
  link.file = file;
  link.keyItem = key;
  link.displayItem = display;
  return true;
}

}  // namespace

// Defaulted here because the header only declares CValueListCache, and unique_ptr needs the
// complete type to delete it.
CFieldBinding::CFieldBinding() noexcept = default;
CFieldBinding::~CFieldBinding() = default;
CFieldBinding::CFieldBinding(CFieldBinding&&) noexcept = default;
CFieldBinding& CFieldBinding::operator=(CFieldBinding&&) noexcept = default;

CValueListCache* CFieldBinding::pValueLists(CField* field) noexcept {
  // The field is used only by the call that makes the cache. After a failed allocation null is
  // returned and the next call tries again.
  if (!valueLists_) valueLists_.reset(new (std::nothrow) CValueListCache(field));
  return valueLists_.get();
}

void CFieldBinding::Set(const std::u16string& file, const std::u16string& item, int32_t index) {
  for (BindingLink& link : links) link = {};
  formula = false;
  pszFile = file;
  pszItem = item;
  nIndex = index;
  text = file + u'.' + item;
  if (index != kNoIndex) text += u'[' + [&] {
    const std::string digits = std::to_string(index);
    return std::u16string(digits.begin(), digits.end());
  }() + u']';
}

int32_t CFieldBinding::SetText(const std::u16string& newText, CXError* error) {
  text = newText;
  formula = false;
  return nParse(error);
}

int32_t CFieldBinding::nParse(CXError* error) {
  for (BindingLink& link : links) link = {};
  nIndex = kNoIndex;
  if (text.empty()) {
    Clear();
    return 1;
  }
  if (bParseParts()) return 1;
  RaiseControlsError(error, kErrBadBindingText, text.c_str());
  // Some links may be filled before a later part fails. The malformed text itself is kept, since
  // Clear does not touch it.
  for (BindingLink& link : links) link = {};
  Clear();
  return 0;
}

bool CFieldBinding::bParseParts() {
  Text rest = text;
  Text item = TakeUntil(rest, kPartSeparator);
  const Text file = TakeUntil(item, u'.');
  if (file.empty() || item.empty() || !bSplitIndex(item, &nIndex)) return false;
  pszFile = file;
  pszItem = item;
  for (BindingLink& link : links) {
    const Text part = TakeUntil(rest, kPartSeparator);
    // An empty part leaves its link unset; text after the third part is ignored.
    if (!part.empty() && !bParseLink(part, link)) return false;
  }
  return true;
}

void CFieldBinding::Clear() noexcept {
  pszFile.clear();
  pszItem.clear();
  nIndex = kNoIndex;
}

void CFieldBinding::RenameFile(const std::u16string& newFile) {
  if (text.empty() || pszFile == newFile) return;
  // A parsed text starts with the file name, so the old name's length marks what to replace:
  // "CLI.NOM" renamed to "ARC" becomes "ARC.NOM". pszFile may change only afterwards.
  text.replace(0, std::min(pszFile.size(), text.size()), newFile);
  pszFile = newFile;
}

void CFieldBinding::ReadFromDescription(CBinaryStream& stream) {
  std::u16string itemText;
  bReadDescText(stream, itemText);
  if (itemText.compare(0, std::size(kFormulaMark) - 1, kFormulaMark) != 0) {
    SetText(itemText, nullptr);
    return;
  }
  *this = {};
  formula = true;
  bReadDescText(stream, text);
  int32_t version = 0;
  // When the version is not accepted, the formula text is kept and formulaValue stays 0.
  if (!bReadVersion(stream, kOldestFormula, kNewestFormula, &version)) return;
  formulaValue = ReadInt(stream);
  // Taken before the size is read, so start is the position of the size field itself.
  const uint32_t start = stream.nPosition();
  const uint32_t size = stream.ReadInt32();
  EndRecord(stream, start, size);
}
