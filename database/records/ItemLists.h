#pragma once
// Lists of item names given as one text ("Name, 'Town, old'", "*") and the
// copy of a record's values into another record by item names, pairwise
// by list or by the names the two descriptions share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileDescription;
class CItemDescription;
class CRecordView;
class CTypedValue;

// Options of ParseItemList.
enum : uint32_t {
  kListStoredItemsOnly = 0x2,  // "*" leaves composite keys out
};

// Options of CopyRecordItems.
enum : uint32_t {
  kCopyResetFirst = 0x20,  // every item of the destination is reset first
  kCopyAutoIds = 0x800,    // automatic identifiers are copied and may be listed
};

// The names of the text in list order. Tokens are separated by "," or CR
// LF, blanks around them dropped; a token may be quoted ('...', a doubled
// quote inside stands for one). "*" alone, or an empty text, names every
// item of the description (none without one). Raises 72315 (a quote out
// of place, an unclosed quote), 72301 ("*" with other names),
// 71016 (an empty name, or one with blanks around it) and 71905 (a name
// the description does not have).
std::vector<std::u16string> ParseItemList(const std::u16string& text, const CFileDescription* description,
                                          uint32_t options);

// Copies the source's values into the destination, converted to each
// item's type: the listed names pairwise, the listed names both have, or
// (without lists) every name both have; composite keys are left out, and
// automatic identifiers unless the options allow them. Raises 71036 (a
// listed name a record does not have), 72311, 71007 (a composite key
// listed), 72306 (lists of different lengths) and 72317 (no item in
// common). The names are the records' file names for the errors. A pair
// of memo items goes to copyMemo (none: the copy of a memo raises 71051).
// Each other value read goes through adapt, when given, before it is
// written.
using MemoCopy = std::function<void(const CItemDescription& to, const CItemDescription& from)>;
using ValueAdapt = std::function<void(const CItemDescription& to, const CItemDescription& from, CTypedValue& value)>;
void CopyRecordItems(CRecordView& destination, const CRecordView& source, const std::u16string* destinationList,
                     const std::u16string* sourceList, uint32_t options, const std::u16string& destinationName,
                     const std::u16string& sourceName, const MemoCopy& copyMemo = nullptr,
                     const ValueAdapt& adapt = nullptr);
