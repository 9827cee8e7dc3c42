#pragma once
// Field proxies: the small reference-counted objects through which the
// virtual machine hands windows and controls of the control library to its
// callers. A proxy wraps one field interface, records the thread that made
// it, brackets calls with the caller's context and turns a failure of the
// field into an error of the caller's error object.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/CTypedValue.h"

class CXError;
class CFieldProxy;
class IFieldObserver;

// An object a field hands out (a member, a queried object): counted.
class IFieldObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IFieldObject() = default;
};

// The arguments of a field operation, passed on unchanged: their meaning is
// the control library's.
struct SFieldCall {
  std::u16string pattern;
  std::u16string name;
  std::u16string text;
  intptr_t words[6] = {};
  uint32_t variant = 0;  // which of two field operations (the searches)
  const CTypedValue* values[2] = {};
  uint8_t settings[10] = {};
};

// What a proxy uses of a field of the control library.
class IField {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual void SetObserver(IFieldObserver* observer) noexcept = 0;
  virtual IFieldObserver* pObserver() noexcept = 0;
  virtual CXError* pError() noexcept = 0;
  // The caller's context around a bracketed call.
  virtual void EnterContext(uint32_t contextWord) noexcept = 0;
  virtual void LeaveContext() noexcept = 0;
  // A text of the field (kind 160: its variables; 0x40020 asks its values);
  // with a selector, the text of the element it names.
  virtual bool bText(uint32_t kind, std::u16string& text) noexcept = 0;
  virtual bool bTextOf(const SFieldCall& element, uint32_t kind, std::u16string& text) noexcept = 0;
  // The kind of a line of the value text; -1 passes it over.
  virtual int32_t nLineKind(const std::u16string& line) noexcept = 0;
  // A value of the field's value table (index -1: the variable itself).
  virtual bool bReadValue(const std::u16string& name, int32_t index, CTypedValue& value) noexcept = 0;
  // The field operation of a proxy operation (its order in the proxy's
  // table, below) with the call's arguments; non-zero is success for the
  // actions and checks.
  virtual intptr_t nCall(uint32_t order, const SFieldCall& call, CXError* error) noexcept = 0;
  virtual bool bWriteProperty(uint32_t property, intptr_t value) noexcept = 0;
  // The related field in a direction (31 or 32), with a reference; or none.
  virtual IField* pRelated(uint32_t direction) noexcept = 0;
  // The name of the element the field stands on (empty when none).
  virtual std::u16string ElementName() noexcept = 0;
  // An object by two arguments (not counted for the caller), or none.
  virtual IFieldObject* pQueryObject(intptr_t a, intptr_t b) noexcept = 0;
  // A member by (name, text): 0 found (with a reference), 1 absent, 2 failed.
  virtual int32_t nFindMember(const std::u16string& name, const std::u16string& text, IFieldObject** member) noexcept = 0;
  // Whether the field accepts the name with the text.
  virtual bool bAccept(const std::u16string& name, const std::u16string& text) noexcept = 0;

 protected:
  ~IField() = default;
};

// A reference record of kind 6: the proxy (one reference held) and a
// three-word key.
struct SFieldReference {
  uint32_t kind = 6;
  CFieldProxy* proxy = nullptr;
  uint32_t key[3] = {};
  ~SFieldReference();
};

// A name bound to a proxy: an element name and its index (-1 when not
// indexed), a checked name, or a member with the object the field gave for
// it (one reference, given back with the record).
struct SFieldName {
  std::u16string name;
  std::u16string text;
  int32_t index = -1;
  CFieldProxy* owner = nullptr;
  IFieldObject* object = nullptr;
  ~SFieldName();
};

// The object an element is asked from (the caller's source of names).
class IFieldElementSource {
 public:
  // False when the source has no name.
  virtual bool bName(std::u16string& name) noexcept = 0;
  virtual std::u16string Text() noexcept = 0;
  virtual uint32_t nKind() noexcept = 0;
  // The element the source makes itself for a name the field does not
  // index, or none.
  virtual std::unique_ptr<SFieldName> pMakeElement(const std::u16string& name) noexcept = 0;

 protected:
  ~IFieldElementSource() = default;
};

// The second interface of a proxy, registered with its field.
class IFieldObserver {
 public:
  virtual int32_t nAnswerOne() noexcept = 0;

 protected:
  ~IFieldObserver() = default;
};

// A line of a value listing: its text and kind (1 when the field answered
// 8, 2 for 9, else 0).
struct SValueListItem {
  std::u16string name;
  uint32_t kind = 0;
};

// A variable of a variable listing.
struct SVariableItem {
  std::u16string name;
  std::u16string text;
  CTypedValue value;
};

// Copies the field's error object into error when both exist and differ.
void ErrorTransfer(IField* field, CXError* error) noexcept;

class CFieldProxy final : private IFieldObserver {
 public:
  // A proxy (count 1) that takes over one reference to the field and
  // registers itself as the field's observer; without memory the field is
  // released and null answered.
  static CFieldProxy* pNew(IField* field) noexcept;
  // The proxy already registered with the field (one more reference), else
  // a new one (the field takes a reference for it).
  static CFieldProxy* pOf(IField* field) noexcept;

  void AddRef() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
  // At 0 the proxy detaches from its field and is destroyed.
  void Release() noexcept;
  // Clears the field's observer and releases the field.
  void Detach() noexcept;
  IField* pField() const noexcept { return m_field; }

  // Runs call between the field's EnterContext and LeaveContext.
  template <class Call>
  auto Bracketed(uint32_t contextWord, Call&& call) {
    m_field->EnterContext(contextWord);
    auto answer = call(*m_field);
    m_field->LeaveContext();
    return answer;
  }

  // A field action (bracketed when a context word is given): a failure
  // copies the field's error into the caller's and, with raiseLevel, sets
  // the caller's level to 3. Without a field the action fails.
  template <class Call>
  bool bAction(const uint32_t* contextWord, CXError* error, bool raiseLevel, Call&& call) noexcept {
    if (!m_field) return false;
    const bool done = contextWord ? Bracketed(*contextWord, call) : call(*m_field);
    if (!done) FailedAction(error, raiseLevel);
    return done;
  }
  // A bracketed search: 0 found; not found 1 while the field's error level
  // is below 3 (the caller's error untouched), else 2 with the field's error.
  template <class Call>
  int32_t nSearch(uint32_t contextWord, CXError* error, Call&& call) noexcept {
    if (!m_field) return 2;
    if (Bracketed(contextWord, call)) return 0;
    return nNotFound(error);
  }

  // The operations of the proxy's table that do more than pass their
  // arguments on (each number is the operation's order in the table).
  // 1: a reference record holding the proxy.
  std::unique_ptr<SFieldReference> pMakeReference(const uint32_t key[3]);
  // 4: a new proxy of the related field (direction 32 for argument 2, else 31).
  CFieldProxy* pRelative(const uint32_t* contextWord, int32_t argument) noexcept;
  // 5: properties 50 and 51 take a and b; unless act is false the action
  // "*", 32 with the argument runs. Failure: the field's error, level 3.
  bool bSetPairAndAct(intptr_t a, intptr_t b, bool act, intptr_t argument, CXError* error) noexcept;
  // 11: the field's index of an item.
  intptr_t nIndexOf(uint32_t contextWord, const std::u16string& name) noexcept;
  // 12: the element name bound to the proxy; an empty one is error 1152.
  std::unique_ptr<SFieldName> pNamedElement(CXError* error);
  // 13: the element of the source's name: the field's index of it, else
  // what the source makes (a source of kind 5: the name alone; otherwise
  // error 1099). Error 1088 without a source, 1087 for one without a name.
  std::unique_ptr<SFieldName> pElementFromSource(IFieldElementSource* source, uint32_t contextWord, CXError* error);
  // 14: the field's object of two arguments, with a reference added.
  IFieldObject* pQueryObject(intptr_t a, intptr_t b) noexcept;
  // 21: the record in place is dropped; a member found by (name, text)
  // becomes the new record (0); 1 absent; 2 failed with the field's error.
  int32_t nOpenMember(std::unique_ptr<SFieldName>& place, uint32_t contextWord, const std::u16string& name,
                      const std::u16string& text, CXError* error);
  // 22: 0 found (member filled), 1 absent, 2 failed with the field's error.
  int32_t nFindMember(uint32_t contextWord, const std::u16string& name, const std::u16string& text,
                      IFieldObject** member, CXError* error) noexcept;
  // 23: the member record of (name, text); the name alone when the field
  // has no such member; none with the field's error when the lookup failed.
  std::unique_ptr<SFieldName> pMemberOf(uint32_t contextWord, const std::u16string& name, const std::u16string& text,
                                        CXError* error);
  // 24: a name record when the field accepts (name, text); else none with
  // the field's error.
  std::unique_ptr<SFieldName> pCheckedName(const std::u16string& name, const std::u16string& text, CXError* error);
  // 25, 26: three-argument actions; failure: the field's error.
  bool bAction3(uint32_t order, intptr_t a, intptr_t b, intptr_t c, CXError* error) noexcept;
  // 29: the thread that made the proxy.
  std::thread::id nThreadId() const noexcept { return m_thread; }
  // 32, 47, 50: two-argument actions; 32 and 50 raise the level to 3.
  bool bAction2(intptr_t a, intptr_t b, CXError* error) noexcept;
  bool bAction2b(intptr_t a, intptr_t b, CXError* error) noexcept;
  bool bAction2c(intptr_t a, intptr_t b, CXError* error) noexcept;
  // 33: the field's check, bracketed.
  bool bCheck(uint32_t contextWord, CXError* error) noexcept;
  // 34: the field's value asked with the number 2000 (0 when none).
  intptr_t nQueryValue() noexcept;
  // 35: action 1030 (1031 when flag) with 1020 and "*"; 37: action "." with
  // the argument; 49: action (a, b, 0, 0, 4096). Failure: level 3.
  bool bActionCode(bool flag, CXError* error) noexcept;
  bool bActionDot(intptr_t argument, CXError* error) noexcept;
  bool bActionPair(intptr_t a, intptr_t b, CXError* error) noexcept;
  // 36: asks the field with (a, b); answers true.
  bool bQueryPair(intptr_t a, intptr_t b) noexcept;
  // 38, 39, 40, 42, 43: bracketed actions and the member call; failure: the
  // field's error.
  bool bBracketedAction(uint32_t order, uint32_t contextWord, const SFieldCall& call, CXError* error) noexcept;
  // 41: with a name, the value (an empty text when none) and the marker (a
  // text of U+FFFF when none) with the 10 bytes of settings; without one,
  // the settings alone. Bracketed; failure: the field's error.
  bool bSetValue(uint32_t contextWord, const std::u16string& name, const CTypedValue* value, const CTypedValue* marker,
                 const uint8_t settings[10], CXError* error) noexcept;
  // 44, 45, 46: searches with flag 128 (45 with a name: 4096); the field
  // operation is chosen by whether a window is given.
  int32_t nSearchA(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept;
  int32_t nSearchB(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept;
  int32_t nSearchC(uint32_t contextWord, const std::u16string& name, bool window, CXError* error) noexcept;
  // 48: the field's text of kind 32; false when none.
  bool bGetText(std::u16string& text) noexcept;
  // 51, 52: one field operation with (0, 0, 0, 2, 1, 0) and (0, 0, 0, 2, 0, 0).
  intptr_t CallFlagged() noexcept;
  intptr_t CallUnflagged() noexcept;
  // 6, 7, 15, 18-20, 27, 30, 31: the arguments passed on unchanged; 16, 17
  // as (a, -1, b, c, d) and bracketed; 28, 53 hand a text back; 54-58 one
  // argument with 0, 0, 0, 2000 and 1081.
  intptr_t nForward(uint32_t order, const SFieldCall& call) noexcept;
  intptr_t nForwardBracketed(uint32_t order, uint32_t contextWord, intptr_t a, intptr_t b, intptr_t c,
                             intptr_t d) noexcept;
  void FreeText(uint32_t order, const std::u16string& text) noexcept;
  intptr_t nForwardOne(uint32_t order, intptr_t a) noexcept;

  // 59: the lines of the field's value text, each with its kind; lines of
  // kind -1 are passed over. Answers the number appended.
  uint32_t nListValues(std::vector<SValueListItem>& list) noexcept;
  // 60: the names of the variables of the field's variable text, one per
  // line, those with a count above 1 as name[1] to name[count]; with values,
  // one record per variable or element. Answers the sum of the counts.
  uint32_t ListVariables(std::u16string& names, std::vector<SVariableItem>* values) noexcept;
  // 61, 62: the same for the variable text of a named element or of an
  // index; true when that text was there.
  bool bListVariablesOf(const std::u16string& element, std::u16string& names, uint32_t& total) noexcept;
  bool bListVariablesAt(int32_t index, std::u16string& names, uint32_t& total) noexcept;

 private:
  explicit CFieldProxy(IField* field) noexcept : m_field(field), m_thread(std::this_thread::get_id()) {}
  ~CFieldProxy() = default;
  int32_t nAnswerOne() noexcept override { return 1; }
  void FailedAction(CXError* error, bool raiseLevel) noexcept;
  int32_t nNotFound(CXError* error) noexcept;
  // An action through nCall: a failure copies the field's error and, with
  // raiseLevel, sets level 3.
  bool bCallAction(uint32_t order, const SFieldCall& call, CXError* error, bool raiseLevel) noexcept;
  int32_t nSearchCall(uint32_t order, uint32_t contextWord, const std::u16string& name, bool window, uint32_t flags,
                      CXError* error) noexcept;
  uint32_t nListVariablesOfText(const std::u16string& text, std::u16string& names,
                                std::vector<SVariableItem>* values) noexcept;

  std::atomic<int32_t> m_count{1};
  IField* m_field;
  std::thread::id m_thread;
};
