// The operations of a field proxy's table: each passes its arguments, with
// the numbers of the control library's protocol, to the wrapped field and
// turns a failure into the caller's error.
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/project/FieldProxy.h"

namespace {

constexpr uint32_t kErrNoElementName = 1152;
constexpr uint32_t kErrSourceWithoutName = 1087;
constexpr uint32_t kErrNoSource = 1088;
constexpr uint32_t kErrElementUnknown = 1099;
constexpr uint32_t kNameOnlySourceKind = 5;
constexpr uint32_t kPropertyFirst = 50;
constexpr uint32_t kPropertySecond = 51;
constexpr uint32_t kTextKindPlain = 32;
constexpr intptr_t kQueryValueNumber = 2000;
constexpr intptr_t kSearchFlag = 128;
// bActionPair sends the same number as its fifth word, though it is no search.
constexpr intptr_t kSearchByNameFlag = 4096;

// Table orders of the operations that reach the field.
enum : uint32_t {
  // These numbers go to the field as the order argument of nCall. Order 5 serves bSetPairAndAct,
  // bActionCode and bActionDot alike, and 51 serves both CallFlagged and CallUnflagged.
  kOrderAct = 5,
  kOrderIndexOf = 11,
  kOrderSetValue = 41,
  kOrderAction2 = 32,
  kOrderCheck = 33,
  kOrderQueryValue = 34,
  kOrderQueryPair = 36,
  kOrderAction2b = 47,
  kOrderActionPair = 49,
  kOrderAction2c = 50,
  kOrderFlaggedCall = 51,
  kOrderSearchA = 44,
  kOrderSearchB = 45,
  kOrderSearchC = 46,
};

// Words not given stay 0, so {a, b} becomes a, b, 0, 0, 0, 0. The list may hold at most six
// entries, the size of the array it fills.
SFieldCall Words(std::initializer_list<intptr_t> words) {
  SFieldCall call;
  size_t i = 0;
  for (intptr_t word : words) call.words[i++] = word;
  return call;
}

SFieldCall Action(const char16_t* pattern, std::initializer_list<intptr_t> words) {
  SFieldCall call = Words(words);
  call.pattern = pattern;
  return call;
}

}  // namespace

// Gives back the reference that pMakeReference took, so the proxy lives at least as long as the
// record.
SFieldReference::~SFieldReference() {
  if (proxy) proxy->Release();
}

// Only the object is counted. The owner is a plain pointer, so whoever uses it has to keep the
// proxy alive by a reference of its own.
SFieldName::~SFieldName() {
  if (object) object->Release();
}

namespace {

// Takes over the caller's reference to the object, if one is given, and takes none on the owner.
// The index stays -1 until the caller sets it.
std::unique_ptr<SFieldName> NameRecord(CFieldProxy* owner, const std::u16string& name, const std::u16string& text,
                                       IFieldObject* object = nullptr) {
  auto record = std::make_unique<SFieldName>();
  record->name = name;
  record->text = text;
  record->owner = owner;
  record->object = object;
  return record;
}

}  // namespace

// Runs without a context bracket, as the null context word tells bAction. The caller's error
// object goes into the call as well; on failure the field's own error, if it has one, is then
// copied over it.
bool CFieldProxy::bCallAction(uint32_t order, const SFieldCall& call, CXError* error, bool raiseLevel) noexcept {
  return bAction(nullptr, error, raiseLevel, [&](IField& field) { return field.nCall(order, call, error) != 0; });
}

std::unique_ptr<SFieldReference> CFieldProxy::pMakeReference(const uint32_t key[3]) {
  auto reference = std::make_unique<SFieldReference>();
  // Counted only once the record exists, so a failed allocation leaves the count as it was.
  AddRef();
  reference->proxy = this;
  for (int i = 0; i < 3; ++i) reference->key[i] = key[i];
  return reference;
}

CFieldProxy* CFieldProxy::pRelative(const uint32_t* contextWord, int32_t argument) noexcept {
  if (!m_field) return nullptr;
  const uint32_t direction = argument == 2 ? 32 : 31;
  IField* related = contextWord ? Bracketed(*contextWord, [&](IField& field) { return field.pRelated(direction); })
                                : m_field->pRelated(direction);
  // pRelated answers with a reference, which passes to the new proxy; pNew releases it if the
  // proxy cannot be made.
  return related ? pNew(related) : nullptr;
}

// The steps stop at the first failure: property 51 is written only after 50 succeeded, and the
// action runs only after both. With act false, the two properties alone decide the answer.
bool CFieldProxy::bSetPairAndAct(intptr_t a, intptr_t b, bool act, intptr_t argument, CXError* error) noexcept {
  if (!bAction(nullptr, error, true, [&](IField& field) {
        return field.bWriteProperty(kPropertyFirst, a) && field.bWriteProperty(kPropertySecond, b);
      }))
    return false;
  return !act || bCallAction(kOrderAct, Action(u"*", {32, argument}), error, true);
}

// Answers -1 without a field, the same value pElementFromSource reads as "not indexed".
intptr_t CFieldProxy::nIndexOf(uint32_t contextWord, const std::u16string& name) noexcept {
  if (!m_field) return -1;
  SFieldCall call;
  call.name = name;
  return Bracketed(contextWord, [&](IField& field) { return field.nCall(kOrderIndexOf, call, nullptr); });
}

std::unique_ptr<SFieldName> CFieldProxy::pNamedElement(CXError* error) {
  const std::u16string name = m_field ? m_field->ElementName() : std::u16string();
  // A missing field and a field that stands on no element both end here, with the same error.
  if (name.empty()) {
    if (error) error->SetError(VmModuleInfo(), kErrNoElementName);
    return nullptr;
  }
  return NameRecord(this, name, u"");
}

// Tries three ways in order: the field's index, an element made by the source, and for a source of
// kind 5 the bare name. Without a field the index is -1, so the last two are still tried.
std::unique_ptr<SFieldName> CFieldProxy::pElementFromSource(IFieldElementSource* source, uint32_t contextWord,
                                                            CXError* error) {
  std::u16string name;
  if (!source || !source->bName(name)) {
    if (error) {
      if (source) error->SetError(VmModuleInfo(), kErrSourceWithoutName, source->Text().c_str());
      else error->SetError(VmModuleInfo(), kErrNoSource);
    }
    return nullptr;
  }
  const intptr_t index = nIndexOf(contextWord, name);
  if (index != -1) {
    std::unique_ptr<SFieldName> record = NameRecord(this, name, u"");
    record->index = static_cast<int32_t>(index);
    return record;
  }
  if (std::unique_ptr<SFieldName> made = source->pMakeElement(name)) return made;
  if (source->nKind() == kNameOnlySourceKind) return NameRecord(this, name, u"");
  if (error) error->SetError(VmModuleInfo(), kErrElementUnknown, name.c_str());
  return nullptr;
}

IFieldObject* CFieldProxy::pQueryObject(intptr_t a, intptr_t b) noexcept {
  IFieldObject* object = m_field ? m_field->pQueryObject(a, b) : nullptr;
  // The field hands the object out uncounted; this reference belongs to the caller, who has to
  // release it.
  if (object) object->AddRef();
  return object;
}

// Any answer of the field other than 0 or 2 becomes 1, so callers need to handle just three
// results. The caller's error is touched only for 2, and not when the field is missing.
int32_t CFieldProxy::nFindMember(uint32_t contextWord, const std::u16string& name, const std::u16string& text,
                                 IFieldObject** member, CXError* error) noexcept {
  if (!m_field) return 2;
  const int32_t answer =
      Bracketed(contextWord, [&](IField& field) { return field.nFindMember(name, text, member); });
  if (answer == 2) ErrorTransfer(m_field, error);
  return answer == 0 || answer == 2 ? answer : 1;
}

std::unique_ptr<SFieldName> CFieldProxy::pCheckedName(const std::u16string& name, const std::u16string& text,
                                                      CXError* error) {
  if (!bAction(nullptr, error, false, [&](IField& field) { return field.bAccept(name, text); })) return nullptr;
  return NameRecord(this, name, text);
}

// The old record goes first, whatever the lookup then answers, so place is empty after 1 or 2. For
// that reason name and text must not refer to strings inside the record that place holds.
int32_t CFieldProxy::nOpenMember(std::unique_ptr<SFieldName>& place, uint32_t contextWord, const std::u16string& name,
                                 const std::u16string& text, CXError* error) {
  place.reset();
  IFieldObject* member = nullptr;
  const int32_t answer = nFindMember(contextWord, name, text, &member, error);
  if (answer == 0) place = NameRecord(this, name, text, member);
  return answer;
}

std::unique_ptr<SFieldName> CFieldProxy::pMemberOf(uint32_t contextWord, const std::u16string& name,
                                                   const std::u16string& text, CXError* error) {
  IFieldObject* member = nullptr;
  const int32_t answer = nFindMember(contextWord, name, text, &member, error);
  if (answer == 2) return nullptr;
  // An absent member still gives a record, with a null object; the pointer is used only for answer
  // 0, the one case in which it carries a reference to give back.
  return NameRecord(this, name, text, answer == 0 ? member : nullptr);
}

// The settings are copied in every case and must point to 10 readable bytes. With an empty name
// both value pointers stay null, even if the caller passed values.
bool CFieldProxy::bSetValue(uint32_t contextWord, const std::u16string& name, const CTypedValue* value,
                            const CTypedValue* marker, const uint8_t settings[10], CXError* error) noexcept {
  static const char16_t kMarkerText[] = {0xFFFF, 0};
  CTypedValue emptyText;
  CTypedValue markerText;
  SFieldCall call;
  call.name = name;
  for (int i = 0; i < 10; ++i) call.settings[i] = settings[i];
  if (!name.empty()) {
    if (!value) emptyText.SetString(u"");
    if (!marker) markerText.SetString(kMarkerText);
    call.values[0] = value ? value : &emptyText;
    call.values[1] = marker ? marker : &markerText;
  }
  return bBracketedAction(kOrderSetValue, contextWord, call, error);
}

bool CFieldProxy::bAction3(uint32_t order, intptr_t a, intptr_t b, intptr_t c, CXError* error) noexcept {
  return bCallAction(order, Words({a, b, c}), error, false);
}

bool CFieldProxy::bAction2(intptr_t a, intptr_t b, CXError* error) noexcept {
  return bCallAction(kOrderAction2, Words({a, b}), error, true);
}

// Unlike bAction2 and bAction2c, this one keeps the level of the field's error.
bool CFieldProxy::bAction2b(intptr_t a, intptr_t b, CXError* error) noexcept {
  return bCallAction(kOrderAction2b, Words({a, b}), error, false);
}

bool CFieldProxy::bAction2c(intptr_t a, intptr_t b, CXError* error) noexcept {
  return bCallAction(kOrderAction2c, Words({a, b}), error, true);
}

bool CFieldProxy::bCheck(uint32_t contextWord, CXError* error) noexcept {
  return bAction(&contextWord, error, false, [&](IField& field) { return field.nCall(kOrderCheck, {}, error) != 0; });
}

// An answer of 0 can also mean that there is no field.
intptr_t CFieldProxy::nQueryValue() noexcept {
  return m_field ? m_field->nCall(kOrderQueryValue, Words({kQueryValueNumber}), nullptr) : 0;
}

bool CFieldProxy::bActionCode(bool flag, CXError* error) noexcept {
  return bCallAction(kOrderAct, Action(u"*", {flag ? 1031 : 1030, 1020}), error, true);
}

bool CFieldProxy::bActionDot(intptr_t argument, CXError* error) noexcept {
  return bCallAction(kOrderAct, Action(u".", {argument}), error, true);
}

bool CFieldProxy::bActionPair(intptr_t a, intptr_t b, CXError* error) noexcept {
  return bCallAction(kOrderActionPair, Words({a, b, 0, 0, kSearchByNameFlag}), error, true);
}

// The field's answer is dropped, and the result is true even without a field.
bool CFieldProxy::bQueryPair(intptr_t a, intptr_t b) noexcept {
  if (m_field) m_field->nCall(kOrderQueryPair, Words({a, b}), nullptr);
  return true;
}

bool CFieldProxy::bBracketedAction(uint32_t order, uint32_t contextWord, const SFieldCall& call,
                                   CXError* error) noexcept {
  return bAction(&contextWord, error, false, [&](IField& field) { return field.nCall(order, call, error) != 0; });
}

// The field call gets no error object. The outcome is read afterwards from the field's own error
// by nNotFound, so a plain miss leaves the caller's error untouched.
int32_t CFieldProxy::nSearchCall(uint32_t order, uint32_t contextWord, const std::u16string& name, bool window,
                                 uint32_t flags, CXError* error) noexcept {
  SFieldCall call = Words({static_cast<intptr_t>(flags)});
  call.name = name;
  call.variant = window ? 1 : 0;
  return nSearch(contextWord, error, [&](IField& field) { return field.nCall(order, call, nullptr) != 0; });
}

int32_t CFieldProxy::nSearchA(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept {
  return nSearchCall(kOrderSearchA, contextWord, name, window, kSearchFlag, error);
}

// The flag follows the name: an empty one searches with 128, any other with 4096. The other two
// searches send 128 in both cases.
int32_t CFieldProxy::nSearchB(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept {
  return nSearchCall(kOrderSearchB, contextWord, name, window, name.empty() ? kSearchFlag : kSearchByNameFlag, error);
}

int32_t CFieldProxy::nSearchC(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept {
  return nSearchCall(kOrderSearchC, contextWord, name, window, kSearchFlag, error);
}

bool CFieldProxy::bGetText(std::u16string& text) noexcept {
  // Cleared first, so that without a field the caller is not left with an earlier text.
  text.clear();
  return m_field && m_field->bText(kTextKindPlain, text);
}

intptr_t CFieldProxy::CallFlagged() noexcept {
  return m_field ? m_field->nCall(kOrderFlaggedCall, Words({0, 0, 0, 2, 1, 0}), nullptr) : 0;
}

// Differs from CallFlagged only in the fifth word, 0 in place of 1; the field sees order 51 for
// both.
intptr_t CFieldProxy::CallUnflagged() noexcept {
  return m_field ? m_field->nCall(kOrderFlaggedCall, Words({0, 0, 0, 2, 0, 0}), nullptr) : 0;
}

// No error reaches the caller from here: a missing field answers 0, which cannot be told from a 0
// of the field.
intptr_t CFieldProxy::nForward(uint32_t order, const SFieldCall& call) noexcept {
  return m_field ? m_field->nCall(order, call, nullptr) : 0;
}

intptr_t CFieldProxy::nForwardBracketed(uint32_t order, uint32_t contextWord, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) noexcept {
  if (!m_field) return 0;
  // The fixed -1 takes the second place, so b, c and d move to the third, fourth and fifth words.
  const SFieldCall call = Words({a, -1, b, c, d});
  return Bracketed(contextWord, [&](IField& field) { return field.nCall(order, call, nullptr); });
}

// Hands the text to the field in the call's text member and drops the answer; the caller's string
// is only read.
void CFieldProxy::FreeText(uint32_t order, const std::u16string& text) noexcept {
  SFieldCall call;
  call.text = text;
  nForward(order, call);
}

intptr_t CFieldProxy::nForwardOne(uint32_t order, intptr_t a) noexcept {
  // Operations 54 to 58 add 0, 0, 0, 2000 and 1081 to their argument.
  static constexpr intptr_t kSecond[] = {0, 0, 0, 2000, 1081};
  // The range check keeps the table index within 0 to 4: order 57 takes entry 3 and sends (a,
  // 2000), order 58 sends (a, 1081). Any other order sends a second word of 0, the same as leaving
  // it out.
  const intptr_t second = order >= 54 && order <= 58 ? kSecond[order - 54] : 0;
  return nForward(order, Words({a, second}));
}
