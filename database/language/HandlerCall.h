#pragma once
// The reading of one database function call shared by the handlers: the
// arguments sorted by the codes of the overload's signature, the context
// of the running code, the context's error taken over into the component
// when an operation fails, and the result handed to the machine.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/strings/CRefString.h"
#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ItemBinding.h"
#include "database/context/RecordItemBinding.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"
#include "database/language/DatabaseLibraryObject.h"
#include "database/language/FunctionHandlers.h"
#include "database/language/FunctionTable.h"
#include "vm/interpreter/context/ExecContext.h"

namespace database_handlers {

// Argument codes the handlers read.
enum : uint32_t {
  kCodeBoolean = 0x1,
  kCodeFile = 0x2F,
  kCodeItem = 0x31,
  kCodeInteger = 0x8,
  kCodeOptions = 0x9,
  kCodeRecordNumber = 0x209,
  kCodeText = 0x7A,
  kCodeFileList = 0xA0084,
  kCodeQueryName = 0x90084,
  kCodeOptionalText = 0x807A,
  kCodeFolder = 0x7F,
  kCodeSearchValue = 0x21F,
  kCodeCompositeValue = 0x253,
  kCodeValue = 0x1F,
  kCodeCondition = 0x8050,
  kCodeData = 0x50,
  kCodePosition = 0x208,
  kCodeSaveMode = 0x8008,
  kCodeProcedureName = 0x44,
  kCodeTriggerProcedure = 0x43,
  kCodeRecordVariable = 0x1006F,
  kCodeRecordItem = 0x2006F,
  kCodeConnection = 0x45,
  kCodeLink = 0x38,
};
constexpr uint32_t kOmittedOptions = 0x80;

// One call's arguments, sorted by their codes.
struct SArguments {
  const char16_t* file = nullptr;  // null: the current file
  const char16_t* secondFile = nullptr;
  const char16_t* thirdFile = nullptr;
  uint32_t fileCount = 0;
  const char16_t* item = nullptr;
  uint32_t options = kOmittedOptions;
  bool optionsGiven = false;
  int64_t record = 0;
  bool recordGiven = false;
  std::vector<int32_t> integers;
  std::vector<int32_t> booleans;
  std::vector<const char16_t*> texts;
  const CTypedValue* value = nullptr;
  std::vector<const CTypedValue*> values;  // the bounds, in their order
  // A search value given as a list of a composite key's component values;
  // componentsRead false when no memory was left to copy them.
  bool composite = false;
  bool componentsRead = false;
  std::vector<CTypedValue> components;
  const char16_t* condition = nullptr;
  const CTypedValue* data = nullptr;  // a typed value handed as it is
  int32_t position = -1;
  bool positionGiven = false;
  const char16_t* procedure = nullptr;  // null: not given
  const char16_t* connection = nullptr;  // null: not given
  const char16_t* link = nullptr;        // null: not given
  std::vector<CRecordObject*> records;  // the record variables, in their order (null: none given)
  bool recordFirst = false;             // the first argument is a record variable
  // An item given as a record item: a record variable's (null when the
  // argument is no such item), or a data file's, which then stands as the
  // file and the item.
  bool recordItemGiven = false;
  CRecordItemObject* recordItem = nullptr;
  std::u16string itemFile, itemName;
};

// An item named with its file ("Contact.Name") is the item of that file.
inline const char16_t* pItemOfFile(const char16_t* item, const char16_t* file) noexcept {
  if (!item || !file) return item;
  const std::u16string_view name(item);
  const size_t dot = name.find(u'.');
  if (dot == name.npos) return item;
  try {
    const std::u16string head(name.substr(0, dot));
    return CompareFoldedName(head.c_str(), file) == 0 ? item + dot + 1 : item;
  } catch (...) {
    return item;
  }
}

class CCall {
 public:
  CCall(CElementCall* call, CComponentBase* component, void** arguments) noexcept
      : m_call(call), m_component(component) {
    const SElementRecord* table = DatabaseFunctionTable();
    if (!call || !table || call->nElement >= kDatabaseFunctionCount) return;
    const SElementRecord& record = table[call->nElement];
    if (call->nSyntax >= nElementOverloadCount(record.id)) return;
    const auto* overloads = reinterpret_cast<const SOverloadEntry*>(record.word28);
    const auto* signature = reinterpret_cast<const uint32_t*>(overloads[call->nSyntax].signature);
    const uint32_t count = overloads[call->nSyntax].flags & 0x7F;
    m_fixedCount = count;
    for (uint32_t i = 0; i < count && i < call->nArgCount; ++i) {
      const void* argument = arguments ? arguments[i] : nullptr;
      if (signature[i + 1] == kCodeCompositeValue) ReadComponents(argument);
      else if (signature[i + 1] == kCodeData) ReadData(i + 1, argument);
      else Read(signature[i + 1], argument);
    }
    m_arguments.item = pItemOfFile(m_arguments.item, m_arguments.file);
    IExecContext* context = call->pContext;
    m_context = context ? static_cast<IDatabaseContextFace*>(context->GetDatabaseContext(pError(), arguments)) : nullptr;
    // Error procedures bound by the program may run during the call.
    if (CDatabaseContext* engine = pEngineContext()) engine->BeginProcedureHost(context);
  }
  ~CCall() {
    if (CDatabaseContext* engine = pEngineContext()) engine->EndProcedureHost();
  }
  CCall(const CCall&) = delete;
  CCall& operator=(const CCall&) = delete;

  const SArguments& Arguments() const noexcept { return m_arguments; }
  // The values of the arguments after the overload's fixed ones, in their
  // order; false when one cannot be read (its error in the component's
  // error object).
  bool bFurtherValues(std::vector<CTypedValue>* values) const {
    IExecContext* context = m_call ? m_call->pContext : nullptr;
    if (!context) return false;
    for (uint32_t i = m_fixedCount + 1; i <= m_call->nArgCount; ++i) {
      values->emplace_back();
      if (!context->bGetArgAsTypedValue(i, m_call->nArgCount, &values->back(), pError())) return false;
    }
    return true;
  }
  // Argument k (from 1) of the call holds the language's null value.
  bool bArgumentNull(uint32_t k) const noexcept {
    IExecContext* context = m_call ? m_call->pContext : nullptr;
    return context && context->bArgumentFlagged(k, m_call->nArgCount);
  }
  IDatabaseContextFace* pContext() const noexcept { return m_context; }
  CXError* pError() const noexcept { return m_component ? m_component->pGetError() : nullptr; }

  // Runs the operation; its failure brings the context's error over.
  uintptr_t nRun(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                 uintptr_t a5 = 0) {
    const uintptr_t answer = nCallContext(m_context, position, a1, a2, a3, a4, a5);
    if (!answer) TakeContextError();
    return answer;
  }
  void TakeContextError() noexcept {
    if (m_component) static_cast<CDatabaseComponent*>(m_component)->TakeContextError(m_context);
  }

  void ReturnBoolean(bool value) const noexcept {
    const int32_t word = value ? 1 : 0;
    Return(&word, kTypeBoolean);
  }
  void ReturnInt64(int64_t value) const noexcept { Return(&value, kTypeInt64); }
  void ReturnInt(int32_t value) const noexcept { Return(&value, kTypeInt32); }
  void ReturnValue(const CTypedValue& value) const noexcept { Return(&value, kTypeVariant); }
  // The bytes of a value (none when it holds no bytes) as a buffer.
  void ReturnBuffer(const CTypedValue& value) const noexcept {
    CRefString bytes;
    if (value.nLowType() == kTypeBuffer) value.nGetRefString(&bytes);
    Return(&bytes, kTypeBuffer);
  }
  // A word given under another type than its own.
  void ReturnWord(int32_t value, uint32_t code) const noexcept { Return(&value, code); }
  void ReturnText(const std::u16string& value) const noexcept {
    CRefString text;
    if (!value.empty()) text.nAssignWideZ(value.c_str());
    Return(&text, kTypeString);
  }
  // The context itself, for the operations the engine's language calls
  // reach directly rather than through a position of the table.
  CDatabaseContext* pEngineContext() const noexcept { return static_cast<CDatabaseContext*>(m_context); }

 private:
  // A value argument comes as the machine's own slot, which only the
  // execution context reads: the value is taken from it for the call.
  void ReadData(uint32_t position, const void* argument) {
    IExecContext* context = m_call->pContext;
    if (!argument || !context) return;
    if (!context->bGetArgAsTypedValue(position, m_call->nArgCount, &m_data, nullptr)) return;
    m_arguments.data = &m_data;
  }
  void Read(uint32_t code, const void* argument) {
    if (!argument) return;
    const auto text = [&] {
      const char16_t* value = nullptr;
      std::memcpy(&value, argument, sizeof value);
      return value;
    };
    switch (code) {
      case kCodeFile:
      case kCodeQueryName: pNextFile() = text(); break;
      case kCodeItem: m_arguments.item = text(); break;
      case kCodeText:
      case kCodeOptionalText:
      case kCodeFolder:
      case kCodeFileList: m_arguments.texts.push_back(text()); break;
      case kCodeOptions:
        std::memcpy(&m_arguments.options, argument, sizeof m_arguments.options);
        m_arguments.optionsGiven = true;
        break;
      case kCodeRecordNumber:
        std::memcpy(&m_arguments.record, argument, sizeof m_arguments.record);
        m_arguments.recordGiven = true;
        break;
      case kCodeSearchValue: m_arguments.value = static_cast<const CTypedValue*>(argument); break;
      case kCodeValue: m_arguments.values.push_back(static_cast<const CTypedValue*>(argument)); break;
      case kCodeCondition: m_arguments.condition = text(); break;
      case kCodeTriggerProcedure:
      case kCodeProcedureName: m_arguments.procedure = text() ? text() : u""; break;
      case kCodeConnection: m_arguments.connection = text(); break;
      case kCodeLink: m_arguments.link = text(); break;
      case kCodeRecordVariable: {
        void* object = nullptr;
        std::memcpy(&object, argument, sizeof object);
        if (m_arguments.records.empty() && m_arguments.fileCount == 0) m_arguments.recordFirst = true;
        m_arguments.records.push_back(static_cast<CRecordObject*>(static_cast<IValueInterface*>(object)));
        break;
      }
      case kCodeRecordItem: ReadItem(argument); break;
      case kCodePosition:
        std::memcpy(&m_arguments.position, argument, sizeof m_arguments.position);
        m_arguments.positionGiven = true;
        break;
      case kCodeBoolean: {
        int32_t value = 0;
        std::memcpy(&value, argument, sizeof value);
        m_arguments.booleans.push_back(value);
        break;
      }
      case kCodeSaveMode:
      case kCodeInteger: {
        int32_t value = 0;
        std::memcpy(&value, argument, sizeof value);
        m_arguments.integers.push_back(value);
        break;
      }
      default: break;
    }
  }
  // The files in their order: the first, the second, the third.
  const char16_t*& pNextFile() noexcept {
    const uint32_t order = m_arguments.fileCount++;
    return order == 0 ? m_arguments.file : order == 1 ? m_arguments.secondFile : m_arguments.thirdFile;
  }
  // The list of a composite key's component values as the machine hands
  // it over: its stack slot, converted to a list of values (type 83). What
  // is no list gives no values, which the key's building refuses.
  void ReadComponents(const void* argument) noexcept {
    m_arguments.composite = true;
    const auto* slot = static_cast<const CStackEntry*>(argument);
    const CValueArray list =
        slot && slot->nKind() == kTypeValueArray ? slot->Get<CValueArray>() : CValueArray{nullptr, 0};
    try {
      if (list.pElements) m_arguments.components.assign(list.pElements, list.pElements + list.nCount);
      m_arguments.componentsRead = true;
    } catch (...) {
      m_arguments.components.clear();
    }
  }
  // The machine hands an item as the word of its binding.
  void ReadItem(const void* argument) noexcept {
    const IDatabaseItemFace* binding = nullptr;
    std::memcpy(&binding, argument, sizeof binding);
    m_arguments.recordItemGiven = true;
    m_arguments.recordItem = pRecordItemOfBinding(binding);
    try {
      if (m_arguments.recordItem || !bFileItemOfBinding(binding, &m_arguments.itemFile, &m_arguments.itemName))
        return;
    } catch (...) {
      return;
    }
    m_arguments.recordItemGiven = false;
    m_arguments.file = m_arguments.itemFile.c_str();
    m_arguments.item = m_arguments.itemName.c_str();
    ++m_arguments.fileCount;
  }
  void Return(const void* value, uint32_t code) const noexcept {
    if (IExecContext* context = m_call->pContext) context->SetStackValue(m_call->nArgCount, value, code);
  }

  CElementCall* m_call;
  CComponentBase* m_component;
  IDatabaseContextFace* m_context = nullptr;
  uint32_t m_fixedCount = 0;
  CTypedValue m_data;
  SArguments m_arguments;
};

inline uintptr_t Word(const void* pointer) noexcept { return reinterpret_cast<uintptr_t>(pointer); }
inline uint32_t Low(int64_t value) noexcept { return uint32_t(uint64_t(value)); }
inline uint32_t High(int64_t value) noexcept { return uint32_t(uint64_t(value) >> 32); }
inline const char16_t* TextAt(const SArguments& a, size_t i) noexcept { return i < a.texts.size() ? a.texts[i] : nullptr; }
inline const CTypedValue* pFirstValue(const SArguments& a) noexcept { return a.values.empty() ? nullptr : a.values.front(); }

// A boolean function of one context operation: the result is false without
// a context.
template <class Operation>
void RunBoolean(CElementCallRecord* record, CComponentBase* component, void** arguments, Operation&& operation) {
  CCall call(record, component, arguments);
  if (!call.pContext()) return call.ReturnBoolean(false);
  call.ReturnBoolean(operation(call, call.Arguments()) != 0);
}

// A direct call on the engine's context: false without one, the context's
// error brought over on failure.
template <class Operation>
bool bEngineCall(CCall& call, Operation&& operation) {
  CDatabaseContext* context = call.pEngineContext();
  if (!context) return false;
  if (operation(*context, call.Arguments())) return true;
  call.TakeContextError();
  return false;
}
// A handler whose result is the truth of one direct call on the engine.
template <class Operation>
void ReturnEngineBoolean(CElementCallRecord* record, CComponentBase* component, void** arguments,
                         Operation&& operation) {
  CCall call(record, component, arguments);
  call.ReturnBoolean(bEngineCall(call, std::forward<Operation>(operation)));
}
inline std::u16string TextOf(const char16_t* text) { return text ? text : u""; }

// A search by a value: the value given, or for a composite key the key
// value built from the list of its component values. A list that cannot
// be read fails the call at once, its error already taken.
template <class Operation>
bool bSearchCall(CCall& call, Operation&& operation) {
  if (call.Arguments().composite && !call.Arguments().componentsRead) return false;
  return bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    if (!args.composite) return operation(context, args, args.value ? args.value : pFirstValue(args));
    CTypedValue key;
    return context.BuildKeyValueOfValues(&key, TextOf(args.file), TextOf(args.item), args.components) &&
           operation(context, args, &key);
  });
}

// A call with record variables: one without its object is refused as a
// record without items.
template <class Operation>
bool bRecordVariableCall(CCall& call, Operation&& operation) {
  for (const CRecordObject* record : call.Arguments().records) {
    if (!record) {
      SetInternalError(call.pError(), kModuleRecordObjects, 6, kErrRecordUnusable, u"");
      return false;
    }
  }
  return bEngineCall(call, std::forward<Operation>(operation));
}

// A call on a record variable's item: an argument that is no item is
// refused as an item without record.
template <class Operation>
bool bRecordItemCall(CCall& call, Operation&& operation) {
  CRecordItemObject* item = call.Arguments().recordItem;
  if (!item) {
    SetInternalError(call.pError(), kModuleRecordObjects, 1, kErrItemWithoutRecord, u"");
    return false;
  }
  return bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return operation(context, *item, args);
  });
}


}  // namespace database_handlers
