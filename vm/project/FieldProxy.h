#pragma once
// Field proxies: the small reference-counted objects through which the
// virtual machine hands windows and controls of the control library to its
// callers. A proxy wraps one field interface, records the thread that made
// it, brackets calls with the caller's context and turns a failure of the
// field into an error of the caller's error object.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "common/values/CTypedValue.h"

class CXError;
class IFieldObserver;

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
  // A text of the field (kind 160: its variables; 0x40020 asks its values).
  virtual bool bText(uint32_t kind, std::u16string& text) noexcept = 0;
  // The kind of a line of the value text; -1 passes it over.
  virtual int32_t nLineKind(const std::u16string& line) noexcept = 0;
  // A value of the field's value table (index -1: the variable itself).
  virtual bool bReadValue(const std::u16string& name, int32_t index, CTypedValue& value) noexcept = 0;

 protected:
  ~IField() = default;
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
  std::thread::id ThreadId() const noexcept { return m_thread; }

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

  // The lines of the field's value text, each with its kind; lines of kind
  // -1 are passed over. Answers the number appended.
  uint32_t nListValues(std::vector<SValueListItem>& list) noexcept;
  // The names of the variables of the field's variable text, one per line,
  // those with a count above 1 as name[1] to name[count]; with values, one
  // record per variable or element. Answers the sum of the counts.
  uint32_t nListVariables(std::u16string& names, std::vector<SVariableItem>* values) noexcept;

 private:
  explicit CFieldProxy(IField* field) noexcept : m_field(field), m_thread(std::this_thread::get_id()) {}
  ~CFieldProxy() = default;
  int32_t nAnswerOne() noexcept override { return 1; }
  void FailedAction(CXError* error, bool raiseLevel) noexcept;
  int32_t nNotFound(CXError* error) noexcept;

  std::atomic<int32_t> m_count{1};
  IField* m_field;
  std::thread::id m_thread;
};
