/*
 * Reads lists of item names and copies items from one record to another. ParseItemList splits the
 * text into tokens and turns them into names, checked against a description if one is given.
 * CopyRecordItems makes pairs of items from its lists, or from the destination's item names when
 * it has no destination list, and hands each pair to CopyPair. Refusals are thrown, and the checks
 * on lists and pairs come before the first change to the destination.
 */
#include "database/records/ItemLists.h"

#include <algorithm>

#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordView.h"

namespace {

// The places the refusals name: the list reader's and the copy's, each
// with the line of its check.
constexpr uint32_t kModuleItemList = 15, kModuleRecordCopy = 142;
enum : uint32_t {
  kLineQuoteInName = 1,
  kLineAfterQuotedName = 3,
  kLineQuoteNotClosed = 5,
  kLineAllWithNames = 7,
  kLineBlankInCheckedList = 8,
  kLineBlankInPlainList = 9,
  kLineNotAnItem = 10,
};
enum : uint32_t {
  kLineCopyNotAnItem = 1,
  kLineCopyAutoId = 2,
  kLineCopyComposite = 3,
  kLineCopyLengths = 4,
  kLineCopyNothingShared = 5,
};

struct SToken {
  std::u16string text;
  bool quoted = false;
};

bool bBlank(char16_t c) noexcept { return c == u' ' || c == u'\t'; }

// Positions are reported from 1: an unclosed 'ab, three characters long, names position 4.
[[noreturn]] void RaiseSyntax(uint32_t line, size_t at, const std::u16string& text) {
  ThrowInternalError(kModuleItemList, line, kErrItemListSyntax, int32_t(at + 1), text.c_str());
}

std::u16string Trimmed(const std::u16string& text) {
  size_t first = 0, last = text.size();
  while (first < last && bBlank(text[first])) ++first;
  while (last > first && bBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The length of the separator at i: 1 for ",", 2 for CR LF, else 0.
size_t nSeparatorAt(const std::u16string& text, size_t i) noexcept {
  if (text[i] == u',') return 1;
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 0;
}

// Works in one pass with three states: inside quotes, behind a closing quote, and inside a started
// name. The text a , 'b,c' gives a and the quoted b,c. There is one token more than there are
// separators, so an empty text gives one empty token and a trailing comma an empty last one.
std::vector<SToken> Tokenise(const std::u16string& text) {
  std::vector<SToken> tokens;
  SToken token;
  bool inQuotes = false, closed = false, started = false;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    // Tested before the separators, so commas and line ends inside quotes belong to the name.
    if (inQuotes) {
      if (c != u'\'') {
        token.text += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'\'') {
        // A doubled quote stands for one: 'it''s' reads as it's.
        token.text += c;
        ++i;
      } else {
        inQuotes = false;
        closed = true;
      }
      ++i;
      continue;
    }
    if (const size_t separator = nSeparatorAt(text, i)) {
      tokens.push_back(token);
      token = SToken();
      closed = started = false;
      i += separator;
      continue;
    }
    if (closed && !bBlank(c)) RaiseSyntax(kLineAfterQuotedName, i, text);
    if (c == u'\'') {
      // A quote may open a name but not come inside one, so ab'c is refused.
      if (started) RaiseSyntax(kLineQuoteInName, i, text);
      inQuotes = started = token.quoted = true;
    } else if (!closed && (started || !bBlank(c))) {
      started = true;
      token.text += c;
    }
    ++i;
  }
  if (inQuotes) RaiseSyntax(kLineQuoteNotClosed, text.size(), text);
  tokens.push_back(token);
  // Trailing blanks were collected because an unquoted name may hold blanks inside. Quoted names
  // keep the blanks at their ends, and ParseItemList then refuses them.
  for (SToken& each : tokens)
    if (!each.quoted) each.text = Trimmed(each.text);
  return tokens;
}

// Every name of a list must be an item of the record, neither an
// automatic identifier (unless allowed) nor a composite key.
void Validate(const std::vector<std::u16string>& names, const CFileDescription& description, bool autoIds,
              const std::u16string& file) {
  for (const std::u16string& name : names) {
    const CItemDescription* item = description.pFindItem(name);
    if (!item) ThrowInternalError(kModuleRecordCopy, kLineCopyNotAnItem, kErrItemDisabled, name.c_str(), file.c_str());
    if (item->bIsAutomaticIdentifier() && !autoIds)
      ThrowInternalError(kModuleRecordCopy, kLineCopyAutoId, kErrAutoIdListed, file.c_str(), name.c_str());
    if (item->bIsComposite())
      ThrowInternalError(kModuleRecordCopy, kLineCopyComposite, kErrCompositeWrite, file.c_str(), name.c_str());
  }
}

// Whether the item of the view's file may be null.
bool bMayBeNull(const CRecordView& view, const CItemDescription& item) noexcept {
  const CFileDescription* file = view.pGetDescription();
  return file && file->bManagesNulls() && item.bIsNullable();
}

// One pair of items: their elements pairwise, up to the smaller dimension;
// a null item stays null where both items may be null, else it is copied
// as its empty value.
bool bCopyElement(CRecordView& destination, const CItemDescription& to, const CRecordView& source,
                  const CItemDescription& from, uint32_t element, const ValueAdapt& adapt) {
  if (!adapt) return destination.CopyItemFrom(to, element, source, from, element);
  // With an adapter the value takes a detour through a CTypedValue, which adapt can change in
  // place between reading and writing.
  CTypedValue value;
  if (!source.ReadItemValue(from, &value, element)) return false;
  adapt(to, from, value);
  return destination.WriteItemValue(to, value, element);
}

void CopyPair(CRecordView& destination, const CItemDescription& to, const CRecordView& source,
              const CItemDescription& from, uint32_t options, const MemoCopy& copyMemo, const ValueAdapt& adapt) {
  // Skipped without an error: in a copy without lists the names were not validated, while a list
  // that names a composite key of its record is refused by Validate.
  if (to.bIsComposite() || from.bIsComposite()) return;
  // Looks at both sides: a source list may name an automatic identifier, yet the pair is copied
  // only with kCopyAutoIds.
  if ((to.bIsAutomaticIdentifier() || from.bIsAutomaticIdentifier()) && !(options & kCopyAutoIds)) return;
  // Memos on both sides go to the caller's callback as a whole; without one the copy fails rather
  // than leaving the item out.
  if (to.bIsMemo() && from.bIsMemo()) {
    if (!copyMemo) throw _CXErrorModule7(kErrConverter, to.Name().c_str());
    copyMemo(to, from);
    return;
  }
  // Dimensions 12 and 5 copy elements 0 to 4; the loop does not write the destination's further
  // elements.
  const uint32_t elements = std::min(to.nDimension(), from.nDimension());
  for (uint32_t element = 0; element < elements; ++element)
    if (!bCopyElement(destination, to, source, from, element, adapt))
      throw _CXErrorModule7(kErrConverter, to.Name().c_str());
  if (!source.bHasValue(from) && bMayBeNull(source, from) && bMayBeNull(destination, to))
    destination.MarkHasValue(to, false);
}

// The names of a list given to a copy, checked against the record by the
// copy's own rules; "*" (or an empty list) names its stored items.
std::vector<std::u16string> ListedNames(const std::u16string& text, const CFileDescription& description,
                                        bool autoIds, const std::u16string& file) {
  // Parsed without a description, so an unknown name meets Validate's refusal instead of the
  // reader's. The result is empty only for a single bare * or a blank text, as other lists give
  // names or throw.
  std::vector<std::u16string> names = ParseItemList(text, nullptr, 0);
  if (names.empty()) return ParseItemList(u"*", &description, kListStoredItemsOnly);
  Validate(names, description, autoIds, file);
  return names;
}

}  // namespace

std::vector<std::u16string> ParseItemList(const std::u16string& text, const CFileDescription* description,
                                          uint32_t options) {
  const std::vector<SToken> tokens = Tokenise(text);
  // A quoted '*' is an ordinary item name, so only a single bare token stands for all.
  const bool all = tokens.size() == 1 && !tokens[0].quoted && (tokens[0].text.empty() || tokens[0].text == u"*");
  std::vector<std::u16string> names;
  if (all) {
    // Without a description nothing can be listed, and the empty result tells ListedNames that all
    // were asked for.
    for (uint32_t i = 0; description && i < description->nGetItemCount(); ++i) {
      const CItemDescription& item = *description->pGetItem(i);
      if (!(options & kListStoredItemsOnly) || !item.bIsComposite()) names.push_back(item.Name());
    }
    return names;
  }
  for (const SToken& token : tokens) {
    if (!token.quoted && token.text == u"*") ThrowInternalError(kModuleItemList, kLineAllWithNames, kErrAllWithNames);
    // Catches the empty token that a,,b or a trailing comma leaves, and a quoted name such as '
    // a'.
    if (token.text.empty() || bBlank(token.text.front()) || bBlank(token.text.back())) {
      const uint32_t line = description ? kLineBlankInCheckedList : kLineBlankInPlainList;
      ThrowInternalError(kModuleItemList, line, kErrItemNameBlank, token.text.c_str());
    }
    if (description && !description->pFindItem(token.text)) {
      ThrowInternalError(kModuleItemList, kLineNotAnItem, kErrItemNotInFile, token.text.c_str(),
                         description->Name().c_str());
    }
    names.push_back(token.text);
  }
  return names;
}

void CopyRecordItems(CRecordView& destination, const CRecordView& source, const std::u16string* destinationList,
                     const std::u16string* sourceList, uint32_t options, const std::u16string& destinationName,
                     const std::u16string& sourceName, const MemoCopy& copyMemo, const ValueAdapt& adapt) {
  const CFileDescription& to = *destination.pGetDescription();
  const CFileDescription& from = *source.pGetDescription();
  std::vector<std::u16string> toNames, fromNames;
  if (destinationList) {
    toNames = ListedNames(*destinationList, to, (options & kCopyAutoIds) != 0, destinationName);
    if (sourceList) {
      fromNames = ListedNames(*sourceList, from, true, sourceName);
      // Names pair up by position, so a,b against x is refused with the counts 2 and 1.
      if (fromNames.size() != toNames.size())
        ThrowInternalError(kModuleRecordCopy, kLineCopyLengths, kErrListLengths, int32_t(toNames.size()),
                           int32_t(fromNames.size()));
    } else {
      fromNames = toNames;
    }
  } else {
    for (uint32_t i = 0; i < to.nGetItemCount(); ++i) toNames.push_back(to.pGetItem(i)->Name());
    fromNames = toNames;
  }
  std::vector<std::pair<const CItemDescription*, const CItemDescription*>> pairs;
  for (size_t i = 0; i < toNames.size(); ++i) {
    const CItemDescription* toItem = to.pFindItem(toNames[i]);
    const CItemDescription* fromItem = from.pFindItem(fromNames[i]);
    // A name missing on one side is left out without an error; the copy is refused only if no pair
    // remains.
    if (toItem && fromItem) pairs.emplace_back(toItem, fromItem);
  }
  if (pairs.empty()) {
    ThrowInternalError(kModuleRecordCopy, kLineCopyNothingShared, kErrNoCommonItem, destinationName.c_str(),
                       sourceName.c_str());
  }
  // The first change to the destination, made after the list checks. An error from a later pair
  // leaves the earlier pairs copied.
  if (options & kCopyResetFirst) destination.ResetEveryItem(true);
  for (const auto& [toItem, fromItem] : pairs)
    CopyPair(destination, *toItem, source, *fromItem, options, copyMemo, adapt);
}
