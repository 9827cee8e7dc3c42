#pragma once
// Calls of the library's language functions as the machine makes them: a
// call record over a context whose result operation keeps what the
// function returned, the library object's error object, and the arguments'
// addresses in the forms the machine hands over.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FunctionCall.h"
#include "tests/controls/windows/FakeContext.h"

namespace functioncalls {

struct ResultContext {
  void* const* table;
  uint32_t type = 0;
  int32_t integer = 0;
  uintptr_t handle = 0;
  std::u16string text;
  // A result of any type as it was given.
  CTypedValue value;
  // The descriptions the machine gives (a missing one answers `missing`),
  // and the open text of a restart asked of it.
  std::vector<std::pair<std::u16string, std::vector<uint8_t>>> descriptions;
  CXError missing;
  std::u16string restartText;
  bool restarted = false;
  // The code context of the windows it opens.
  FakeContext windowCode{kTable.entries};

  static void* NewChild(void* self, int32_t) {
    auto* context = static_cast<ResultContext*>(self);
    ++context->windowCode.references;
    return &context->windowCode;
  }

  static uintptr_t Request(void* self, uintptr_t name, uintptr_t, uintptr_t destination, uintptr_t, uintptr_t,
                           uintptr_t) {
    auto* context = static_cast<ResultContext*>(self);
    for (const auto& [known, bytes] : context->descriptions)
      if (known == reinterpret_cast<const char16_t*>(name)) {
        if (!bytes.empty()) reinterpret_cast<CBinaryStream*>(destination)->WriteBytes(bytes.data(), uint32_t(bytes.size()));
        return 0;
      }
    return reinterpret_cast<uintptr_t>(&context->missing);
  }
  static void Restart(void* self, const char16_t* text) {
    auto* context = static_cast<ResultContext*>(self);
    context->restarted = true;
    context->restartText = text;
  }

  static bool Store(void* self, uint32_t, const void* value, uint32_t type) {
    auto* context = static_cast<ResultContext*>(self);
    context->type = type;
    if (type == kTypeInt32 || type == kTypeBoolean) context->integer = *static_cast<const int32_t*>(value);
    if (type == kTypeInt32Wide) context->handle = *static_cast<const uintptr_t*>(value);
    if (type == kTypeVariant) {
      context->value = *static_cast<const CTypedValue*>(value);
      context->value.nGetInt32(&context->integer);
    }
    if (type == kTypeString) {
      const char16_t* text = static_cast<const CRefString*>(value)->pszGet();
      context->text = text ? text : u"";
    }
    return true;
  }
};

struct ResultTable {
  void* entries[160] = {};
  ResultTable() {
    entries[exec_context::kSetStackValue] = reinterpret_cast<void*>(&ResultContext::Store);
    entries[exec_context::kMachineRequest] = reinterpret_cast<void*>(&ResultContext::Request);
    entries[exec_context::kRestartWithWindow] = reinterpret_cast<void*>(&ResultContext::Restart);
    entries[exec_context::kNewChildContext] = reinterpret_cast<void*>(&ResultContext::NewChild);
  }
};
inline const ResultTable kResultTable;

using Argument = std::variant<std::u16string, int32_t, CTypedValue*>;

// One call of an element's syntax with its arguments.
class Caller {
 public:
  // The machine refuses a description it does not hold as "execution part
  // not found".
  static constexpr int32_t kNotFound = 1319;
  Caller() : library_(CComponentBase::Create()) {
    context_.missing.nLevel = 2;
    context_.missing.nCode = kNotFound;
  }
  ~Caller() {
    if (library_) library_->Release();
  }

  void Call(const ControlsFunctionRow& row, uint32_t syntax, const std::vector<Argument>& arguments) {
    ASSERT_LT(syntax, row.syntaxes.size());
    const auto descriptions = context_.descriptions;
    context_.type = 0, context_.integer = 0, context_.handle = 0, context_.text.clear();
    context_.restarted = false, context_.restartText.clear();
    context_.descriptions = descriptions;
    library_->pGetError()->Reset();
    texts_.clear();
    integers_.clear();
    std::vector<void*> addresses;
    for (const Argument& argument : arguments) {
      if (auto* text = std::get_if<std::u16string>(&argument)) {
        texts_.push_back(*text);
        pointers_.push_back(texts_.back().c_str());
        addresses.push_back(&pointers_.back());
      } else if (auto* integer = std::get_if<int32_t>(&argument)) {
        integers_.push_back(*integer);
        addresses.push_back(&integers_.back());
      } else {
        addresses.push_back(std::get<CTypedValue*>(argument));
      }
    }
    addresses.resize(8, nullptr);
    MachineCallRecord record{&context_, 1, row.element, syntax, uint32_t(arguments.size()), 0, 0};
    row.syntaxes[syntax].handler(&record, library_, addresses.data());
  }

  const ResultContext& Result() const { return context_; }
  ResultContext& Machine() { return context_; }
  uint32_t nErrorCode() const { return library_->pGetError()->bIsError() ? uint32_t(library_->pGetError()->nCode) : 0; }
  std::u16string Message() const {
    const char16_t* text = library_->pGetError()->pszMessage;
    return text ? text : u"";
  }

 private:
  CComponentBase* library_;
  ResultContext context_{kResultTable.entries};
  std::deque<std::u16string> texts_;
  std::deque<const char16_t*> pointers_;
  std::deque<int32_t> integers_;
};

// The row of an element in a topic.
inline const ControlsFunctionRow& RowOf(std::span<const ControlsFunctionRow> rows, uint32_t element) {
  for (const ControlsFunctionRow& row : rows)
    if (row.element == element) return row;
  ADD_FAILURE() << "no row for element " << element;
  return rows.front();
}

}  // namespace functioncalls
