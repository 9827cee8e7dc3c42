// A value read from the bound item passed through the binding's links: each
// link searches its file on its key item for the value and gives the value
// of its display item in the record found instead.
#include <string>

#include "common/component/DatabaseContextFace.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/application/DisplayTexts.h"
#include "controls/objectmodel/binding/FieldBinding.h"

namespace {

constexpr uintptr_t kLinkSearch = 0x201000;
constexpr uintptr_t kRestoreMode = 4;
// The context's state value the binding reads after a miss (its answer is
// not used: the call settles the context's state after the search).
constexpr uintptr_t kSearchState = 2000;
constexpr int32_t kNoPosition = -1;
// The application's display texts of an unreadable value and of a key no
// record holds.
constexpr uint32_t kUnreadableText = 1, kUnmatchedText = 2;

uintptr_t Word(const void* p) noexcept { return reinterpret_cast<uintptr_t>(p); }

bool bIsNumericType(uint8_t type) noexcept { return (type >= 2 && type <= 9) || type == 14; }

std::u16string TextOf(const CTypedValue& value) {
  CTypedValue text(value);
  text.ClearMarkerBits();
  if (text.nConvert(kTypeString, 0, nullptr) >= 100) return {};
  CRefString converted;
  text.nGetRefString(&converted);
  return converted.pszGet() ? converted.pszGet() : u"";
}

// Null, a number equal to 0 or a value without text.
bool bIsEmptyKey(const CTypedValue& value) {
  if (value.bIsNull()) return true;
  const std::u16string text = TextOf(value);
  return bIsNumericType(value.nLowType()) ? text == u"0" : text.empty();
}

bool bIsFound(IDatabaseContextFace* source, const char16_t* file) noexcept {
  uint32_t found = 0;
  return nCallContext(source, kOpIsFound, Word(&found), Word(file)) != 0 && found != 0;
}

void SettleState(IDatabaseContextFace* source) noexcept {
  int32_t state = 0;
  nCallContext(source, kOpNavigateError, Word(&state), kSearchState);
}

// The file's filter set aside while the link searches, put back after.
class CFilterSetAside {
 public:
  CFilterSetAside(IDatabaseContextFace* source, const char16_t* file) noexcept : source_(source), file_(file) {
    char16_t* key = nullptr;
    set_ = nCallContext(source, kOpGetCurrentKeyName, Word(file), Word(&key)) != 0 && key && *key;
    HStrFree(&key);
    if (set_) nCallContext(source, kOpDeactivateFilter, Word(file), 0);
  }
  ~CFilterSetAside() {
    if (set_) nCallContext(source_, kOpActivateFilter, Word(file_), 0);
  }
  CFilterSetAside(const CFilterSetAside&) = delete;
  CFilterSetAside& operator=(const CFilterSetAside&) = delete;

 private:
  IDatabaseContextFace* source_;
  const char16_t* file_;
  bool set_ = false;
};

// The display item of the record found, "#####" when it cannot be read.
bool bReadDisplayItem(IDatabaseContextFace* source, const BindingLink& link, CTypedValue* value) {
  if (bReadContextItem(source, link.file.c_str(), link.displayItem.c_str(), value, link.index)) return true;
  value->SetString(pszCallTextProvider(kUnreadableText));
  return false;
}

// The restore gives the position back; one that fails is freed.
void RestorePosition(IDatabaseContextFace* source, int32_t position) noexcept {
  if (nCallContext(source, kOpRestorePosition, uintptr_t(position), kRestoreMode) != 0) return;
  SettleState(source);
  nCallContext(source, kOpFreePosition, uintptr_t(position));
}

}  // namespace

bool CFieldBinding::bPassLink(IDatabaseContextFace* source, const BindingLink& link, CTypedValue* value,
                              int32_t* position) {
  if (bIsTextValueType(value->nLowType()) && TextOf(*value).empty()) {
    value->SetString(pszCallTextProvider(kUnmatchedText));
    return false;
  }
  if (nCallContext(source, kOpSavePositionWithMode, Word(position), Word(link.file.c_str()), Word(u""), 0) == 0)
    *position = kNoPosition;
  bool found = false;
  {
    const CFilterSetAside filter(source, link.file.c_str());
    found = nCallContext(source, kOpReadSearchForward, Word(link.file.c_str()), Word(link.keyItem.c_str()),
                         Word(value), kLinkSearch) != 0 &&
            bIsFound(source, link.file.c_str());
  }
  bool passed = false;
  if (found) {
    passed = bReadDisplayItem(source, link, value);
  } else {
    SettleState(source);
    if (bIsEmptyKey(*value)) value->SetString(u"");
    else value->SetString(pszCallTextProvider(kUnmatchedText));
  }
  return passed;
}

bool CFieldBinding::bPassThroughLinks(IDatabaseContextFace* source, CTypedValue* value) const noexcept {
  if (!source) return false;
  int32_t positions[kLinkCount] = {kNoPosition, kNoPosition};
  bool passed = true;
  try {
    for (int32_t n = 0; n < kLinkCount && passed && !links[n].file.empty(); ++n)
      passed = bPassLink(source, links[n], value, &positions[n]);
  } catch (...) {
    passed = false;
  }
  // The last link's position first, so that the first link's, saved before
  // any search, is the one the file keeps.
  for (int32_t n = kLinkCount - 1; n >= 0; --n) GiveBackPosition(source, links[n], positions[n]);
  return passed;
}

// A link in the bound item's own file puts that file back on its record;
// a linked file stays on the record found.
void CFieldBinding::GiveBackPosition(IDatabaseContextFace* source, const BindingLink& link,
                                     int32_t position) const noexcept {
  if (position == kNoPosition) return;
  const bool ownFile = nCompareWideFlags(link.file.c_str(), int32_t(link.file.size()), pszFile.c_str(),
                                         int32_t(pszFile.size()), kCmpIgnoreCase | kCmpIgnoreAccents) == 0;
  if (ownFile) RestorePosition(source, position);
  else nCallContext(source, kOpFreePosition, uintptr_t(position));
}
