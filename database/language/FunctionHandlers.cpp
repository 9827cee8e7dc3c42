#include "database/language/FunctionHandlers.h"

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
#include "database/language/FunctionTable.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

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
  kCodeOptionalText = 0x807A,
  kCodeFolder = 0x7F,
  kCodeSearchValue = 0x21F,
  kCodeValue = 0x1F,
  kCodeCondition = 0x8050,
  kCodePosition = 0x208,
  kCodeSaveMode = 0x8008,
  kCodeProcedureName = 0x44,
  kCodeTriggerProcedure = 0x43,
  kCodeRecordVariable = 0x1006F,
  kCodeRecordItem = 0x2006F,
  kCodeConnection = 0x45,
};
constexpr uint32_t kOmittedOptions = 0x80;

// One call's arguments, sorted by their codes.
struct SArguments {
  const char16_t* file = nullptr;  // null: the current file
  const char16_t* secondFile = nullptr;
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
  const char16_t* condition = nullptr;
  int32_t position = -1;
  bool positionGiven = false;
  const char16_t* procedure = nullptr;  // null: not given
  const char16_t* connection = nullptr;  // null: not given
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
const char16_t* pItemOfFile(const char16_t* item, const char16_t* file) noexcept {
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
    for (uint32_t i = 0; i < count && i < call->nArgCount; ++i) Read(signature[i + 1], arguments ? arguments[i] : nullptr);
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
  void ReturnText(const std::u16string& value) const noexcept {
    CRefString text;
    if (!value.empty()) text.nAssignWideZ(value.c_str());
    Return(&text, kTypeString);
  }
  // The context itself, for the operations the engine's language calls
  // reach directly rather than through a position of the table.
  CDatabaseContext* pEngineContext() const noexcept { return static_cast<CDatabaseContext*>(m_context); }

 private:
  void Read(uint32_t code, const void* argument) {
    if (!argument) return;
    const auto text = [&] {
      const char16_t* value = nullptr;
      std::memcpy(&value, argument, sizeof value);
      return value;
    };
    switch (code) {
      case kCodeFile: (m_arguments.fileCount++ ? m_arguments.secondFile : m_arguments.file) = text(); break;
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
  SArguments m_arguments;
};

uintptr_t Word(const void* pointer) noexcept { return reinterpret_cast<uintptr_t>(pointer); }
uint32_t Low(int64_t value) noexcept { return uint32_t(uint64_t(value)); }
uint32_t High(int64_t value) noexcept { return uint32_t(uint64_t(value) >> 32); }
const char16_t* TextAt(const SArguments& a, size_t i) noexcept { return i < a.texts.size() ? a.texts[i] : nullptr; }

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
std::u16string TextOf(const char16_t* text) { return text ? text : u""; }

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

// With five texts (analysis, password, server, user, user password) the
// analysis opens on a remote-call server.
void OpenAnalysis(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    if (args.texts.size() >= 5) {
      return call.nRun(kOpOpenAnalysisOnServer, Word(TextAt(args, 0)), Word(TextAt(args, 1)), Word(TextAt(args, 2)),
                       Word(TextAt(args, 3)), Word(TextAt(args, 4)));
    }
    return uintptr_t(bEngineCall(call, [](CDatabaseContext& context, const SArguments& given) {
      const std::u16string password = TextOf(TextAt(given, 1));
      return context.OpenAnalysisFile(TextOf(TextAt(given, 0)), TextAt(given, 1) ? &password : nullptr);
    }));
  });
}
// The switch of the management of directories; the previous one (1 when
// the call fails before reading it).
void ManageDirectories(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t previous = 1;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.ManageDirectories(&previous, args.booleans.empty() ? 0 : uint32_t(args.booleans.front()));
  });
  call.ReturnBoolean(previous != 0);
}
// With options, every file of the list is made with them.
void CreateFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  if (!call.Arguments().integers.empty()) {
    return call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
      return context.CreateFileEx(TextOf(TextAt(args, 0)), TextOf(TextAt(args, 1)), uint32_t(args.integers.front()));
    }));
  }
  const SArguments& args = call.Arguments();
  call.ReturnBoolean(call.pContext() && call.nRun(kOpCreateFile, Word(TextAt(args, 0)), Word(TextAt(args, 1))));
}
void CreateFileIfMissing(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    const uint32_t options = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return call.nRun(kOpCreateIfAbsentEx, Word(TextAt(args, 0)), Word(TextAt(args, 1)), options);
  });
}
void OpenFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    const uint32_t mode = args.integers.empty() ? 2 : uint32_t(args.integers.front());
    return call.nRun(kOpOpenFile, Word(args.file), Word(TextAt(args, 0)), mode);
  });
}
void SetAlias(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpSetAlias, Word(args.file), Word(TextAt(args, 0)));
  });
}
void ChangeDirectory(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpChangeDirectory, Word(args.file), Word(TextAt(args, 0)));
  });
}
// Closing the analysis closes everything opened under it.
void CloseAnalysis(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments&) { return call.nRun(kOpCloseAll); });
}
void SubstituteDirectory(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpSubstituteDirectory, Word(TextAt(args, 0)), Word(TextAt(args, 1)));
  });
}
void CloseFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) { return call.nRun(kOpCloseFiles, Word(args.file)); });
}
// With a record variable, its values are added as a new record.
void AddRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  if (!args.records.empty()) {
    return call.ReturnBoolean(bRecordVariableCall(call, [](CDatabaseContext& context, const SArguments& given) {
      return context.AddRecordFromVariable(TextOf(given.file), *given.records.front(), given.options, 0);
    }));
  }
  call.ReturnBoolean(call.pContext() && call.nRun(kOpAddRecord, Word(args.file), args.options));
}
void ModifyRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpModifyRecord, Word(args.file), Low(args.record), High(args.record), args.options);
  });
}
void WriteRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpWriteRecord, Word(args.file), Low(args.record), High(args.record), args.options);
  });
}
void CrossRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpCrossRecord, Word(args.file), Low(args.record), High(args.record), args.options);
  });
}
void FreeRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) { return call.nRun(kOpFreeRecord, Word(args.file)); });
}
// The syntax with options deletes with them.
void DeleteRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    if (args.optionsGiven)
      return call.nRun(kOpDeleteRecordEx, Word(args.file), Low(args.record), High(args.record), args.options);
    return call.nRun(kOpDeleteRecord, Word(args.file), Low(args.record), High(args.record));
  });
}
void ReadRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpReadRecord, Word(args.file), Low(args.record), High(args.record), args.options);
  });
}
// A move that finds nothing answers false without an error.
using MoveOperation = bool (CDatabaseContext::*)(const std::u16string&, const std::u16string&, uint32_t);
template <MoveOperation Operation>
void Move(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), args.options);
  }));
}
// Moves by a count of records (1 when the call gives none).
using CountedMove = bool (CDatabaseContext::*)(const std::u16string&, const std::u16string&, int64_t, uint32_t);
template <CountedMove Operation>
void MoveBy(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    const int64_t count = args.recordGiven ? args.record : 1;
    const uint32_t options = args.integers.empty() ? kOmittedOptions : uint32_t(args.integers.front());
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), count, options);
  }));
}
// A search of the value on the key item from the start or from the end:
// of the whole value, or with option 0x1000 of the keys that start with it
// (an empty value then reads the first or last record). Whether a record
// with it was found (a search that finds nothing answers false without an
// error).
using ValueSearch = bool (CDatabaseContext::*)(const std::u16string&, const std::u16string&, const CTypedValue*,
                                               uint32_t);
template <ValueSearch Operation>
void Search(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), args.value, args.options);
  }));
}
void CancelSearch(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpCancelSearch, Word(args.file), Word(args.item));
  });
}
// The flag itself; found false and out true when the call fails.
template <bool (CDatabaseContext::*Test)(bool*, const std::u16string&), bool Preset>
void StateFlag(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  bool flag = Preset;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return (context.*Test)(&flag, TextOf(args.file));
  });
  call.ReturnBoolean(flag);
}
// The tests of the last error's kind: each marks the kind tested.
template <uint32_t Position, bool Integer>
void ErrorKind(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t flag = 0;
  if (call.pContext()) call.nRun(Position, Word(&flag));
  if (Integer) return call.ReturnInt(int32_t(flag));
  call.ReturnBoolean(flag != 0);
}
// The code of the last failure (0 without one); reading it counts as
// testing its kind. The mode selects among the failure's errors.
void SelectError(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  constexpr int32_t kCurrentSelection = 2000;
  const std::vector<int32_t>& integers = call.Arguments().integers;
  int32_t code = 0;
  if (call.pContext()) {
    call.nRun(kOpNavigateError, Word(&code), uintptr_t(uint32_t(integers.empty() ? kCurrentSelection : integers[0])));
  }
  call.ReturnInt(code);
}
// A piece of the last failure's text (1081, its message, by default);
// empty when it has none.
void ErrorInfoText(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  constexpr int32_t kFullMessage = 1081;
  const std::vector<int32_t>& integers = call.Arguments().integers;
  char16_t* text = nullptr;
  const uint32_t code = uint32_t(integers.empty() ? kFullMessage : integers[0]);
  // A piece the error does not have is an empty text, not a failure.
  if (call.pContext()) nCallContext(call.pContext(), kOpGetErrorInfo, Word(&text), code);
  const std::u16string copy = text ? text : u"";
  CDatabaseContext::FreeString(&text);
  call.ReturnText(copy);
}
// Binds an error procedure to kinds of errors of a file ("*": every
// file); without a procedure name the bindings are removed.
void BindErrorProcedure(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  CDatabaseContext* context = call.pEngineContext();
  const uint32_t kinds = args.integers.empty() ? 0 : uint32_t(args.integers[0]);
  const bool bound = context && context->BindFileProcedure(args.file ? args.file : u"", kinds, args.procedure);
  if (!bound) call.TakeContextError();
  call.ReturnBoolean(bound);
}
void SetPassword(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpSetPassword, Word(args.file), Word(TextAt(args, 0)));
  });
}
// The answer is the existence flag, false when the call fails.
void FileExists(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  if (const char16_t* connection = call.Arguments().connection) {
    bool found = false;
    bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
      return context.FileExistsOnConnection(connection, TextOf(args.file), &found);
    });
    return call.ReturnBoolean(found);
  }
  uint32_t exists = 0;
  if (call.pContext()) call.nRun(kOpFileExists, Word(call.Arguments().file), Word(&exists));
  call.ReturnBoolean(exists != 0);
}
void RecordCount(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t count[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  if (call.pContext()) {
    const uint32_t options = call.Arguments().integers.empty() ? 1 : uint32_t(call.Arguments().integers.front());
    call.nRun(kOpGetRecordCount, Word(count), Word(call.Arguments().file), options);
  }
  call.ReturnInt64(int64_t(uint64_t(count[1]) << 32 | count[0]));
}

// The value of an item of the current record by its number (from 1), the
// item itself or one element (from 1); the empty value when it fails.
void ItemValueByNumber(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  CTypedValue value;
  const SArguments& args = call.Arguments();
  if (call.pContext() && !args.integers.empty()) {
    const int32_t element = args.integers.size() > 1 ? args.integers[1] : -1;
    if (!call.nRun(kOpGetItemValue, Word(&value), Word(args.file), uint32_t(args.integers[0]), uint32_t(element),
                   Word(TextAt(args, 0) ? TextAt(args, 0) : u"")))
      value = CTypedValue();
  }
  call.ReturnValue(value);
}

// The record buffer of the file (the current one without a name), one
// item or every item, back to its empty values.
// With a record variable, its items go back to their defaults.
void ResetRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  if (!args.records.empty()) {
    return call.ReturnBoolean(bRecordVariableCall(call, [](CDatabaseContext& context, const SArguments& given) {
      const std::u16string item = TextOf(given.item);
      return context.ResetItemsOfVariable(*given.records.front(), given.item ? &item : nullptr);
    }));
  }
  if (args.recordItemGiven) {
    return call.ReturnBoolean(bRecordItemCall(call, [](CDatabaseContext& context, CRecordItemObject& item,
                                                       const SArguments&) { return context.ResetItemsOfSource(item); }));
  }
  call.ReturnBoolean(call.pContext() && call.nRun(kOpResetRecord, Word(args.file), Word(args.item)));
}
// A copy with record variables: between two, from a file's current
// record into one, or from one into a file's current record.
bool bCopyWithVariables(CDatabaseContext& context, const SArguments& args, uint32_t options) {
  const char16_t* first = TextAt(args, 0);
  const char16_t* second = TextAt(args, 1);
  const std::u16string firstList = TextOf(first), secondList = TextOf(second);
  const std::u16string* to = first ? &firstList : nullptr;
  const std::u16string* from = second ? &secondList : nullptr;
  CRecordObject& record = *args.records.front();
  if (args.records.size() > 1) return context.CopyRecordBetweenSources(record, *args.records[1], to, from, options);
  if (args.recordFirst) return context.CopyFileRecordIntoVariable(record, TextOf(args.file), to, from, options);
  return context.CopyVariableIntoFileRecord(record, TextOf(args.file), to, from, options);
}
// The second file's current record into the first's, by the lists of
// items when given; the syntaxes that answer an integer answer 1 or 0.
void CopyRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  constexpr uint32_t kDefaultCopyOptions = 0x1000;
  const uint32_t options = args.integers.empty() ? kDefaultCopyOptions : uint32_t(args.integers.front());
  const bool done = args.records.empty()
                        ? call.pContext() && call.nRun(kOpCopyRecord, Word(args.file), Word(args.secondFile),
                                                       Word(TextAt(args, 0)), Word(TextAt(args, 1)), options)
                        : bRecordVariableCall(call, [options](CDatabaseContext& context, const SArguments& given) {
                            return bCopyWithVariables(context, given, options);
                          });
  // Each of the four forms has two syntaxes that answer a boolean, then four.
  constexpr uint32_t kSyntaxesPerForm = 6;
  if (r->nSyntax % kSyntaxesPerForm < 2) return call.ReturnBoolean(done);
  call.ReturnInt(done ? 1 : 0);
}

// The filter between two values of the key item (the second one missing:
// the first), with a condition text or not, or by a condition alone; the
// answer is the name of the key to walk on, empty when the call fails.
void Filter(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  std::u16string key;
  CDatabaseContext* context = call.pEngineContext();
  const std::u16string file = args.file ? args.file : u"";
  const std::u16string condition = args.condition ? args.condition : u"";
  bool done = false;
  if (context && args.values.empty()) {
    done = context->SetFilterByCondition(&key, file, condition);
  } else if (context) {
    done = context->SetFilterByValues(&key, file, args.item ? args.item : u"", args.values[0],
                                      args.values.size() > 1 ? args.values[1] : nullptr, condition);
  }
  if (!done) {
    call.TakeContextError();
    key.clear();
  }
  call.ReturnText(key);
}
template <uint32_t Position>
void FilterSwitch(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) { return call.nRun(Position, Word(args.file), 0); });
}
// The handle of the position saved on the item (all keys without one),
// -1 when it fails.
void SavePosition(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  int32_t handle = -1;
  if (call.pContext()) {
    if (args.integers.empty()) call.nRun(kOpSavePosition, Word(&handle), Word(args.file), Word(args.item));
    else call.nRun(kOpSavePositionWithMode, Word(&handle), Word(args.file), Word(args.item),
                   uint32_t(args.integers.front()));
  }
  call.ReturnInt(handle);
}
// By its handle (options 4 without them), or the file's last saved one.
void RestorePosition(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    constexpr uint32_t kDefaultRestoreOptions = 4;
    if (!args.positionGiven) return call.nRun(kOpRestoreLastPosition, Word(args.file));
    const uint32_t options = args.integers.empty() ? kDefaultRestoreOptions : uint32_t(args.integers.front());
    return call.nRun(kOpRestorePosition, uint32_t(args.position), options);
  });
}
void FreePosition(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpFreePosition, args.integers.empty() ? uint32_t(-1) : uint32_t(args.integers.front()));
  });
}
// The counts of a key item's entries: 0 when the call fails.
template <uint32_t Position>
void KeyCount(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t count[2] = {0, 0};
  if (call.pContext() && !call.nRun(Position, Word(count), Word(call.Arguments().file), Word(call.Arguments().item)))
    count[0] = count[1] = 0;
  call.ReturnInt64(int64_t(uint64_t(count[1]) << 32 | count[0]));
}
// The places in thousandths of the file along the item (scale 1041
// without one): positioning answers whether a record is there, the place
// of the current record is 0 when the call fails.
constexpr uint32_t kDefaultScale = 1041;
void SetPlace(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    const uint32_t scale = args.integers.empty() ? kDefaultScale : uint32_t(args.integers.front());
    return call.nRun(kOpSetPositionFraction, Word(args.file), Word(args.item), uint32_t(args.position), scale);
  });
}
void CurrentPlace(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  int32_t place = 0;
  const uint32_t scale = args.integers.empty() ? kDefaultScale : uint32_t(args.integers.front());
  if (call.pContext() && !call.nRun(kOpGetPositionFraction, Word(&place), Word(args.file), Word(args.item), scale))
    place = 0;
  call.ReturnInt(place);
}
// The current record's number, 0 when the call fails.
void CurrentRecordNumber(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t number[2] = {0, 0};
  if (call.pContext() && !call.nRun(kOpGetCurrentRecord, Word(number), Word(call.Arguments().file)))
    number[0] = number[1] = 0;
  call.ReturnInt64(int64_t(uint64_t(number[1]) << 32 | number[0]));
}
void ComputeStatistics(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    return call.nRun(kOpComputeStatistics, Word(args.file), Word(args.item), 0);
  });
}
void CountBetween(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  int64_t count = 0;
  CDatabaseContext* context = call.pEngineContext();
  if (context && args.values.size() == 2 &&
      !context->CountBetween(&count, args.file ? args.file : u"", args.item ? args.item : u"", args.values[0],
                             args.values[1])) {
    call.TakeContextError();
    count = 0;
  }
  call.ReturnInt64(count);
}


constexpr int32_t kDefaultMemoKind = 23;
constexpr int32_t kPresetMemoMode = 1002;
constexpr uint32_t kMemoOfValue = 2;  // the overload of a value: nothing to write

// A view of a source's items ("*" or none: every item) with a condition
// text or not; the overloads with a typed value come first.
constexpr uint32_t kViewWithValueSyntaxes = 3;
void CreateView(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool withValue = r && r->nSyntax < kViewWithValueSyntaxes;
  call.ReturnBoolean(bEngineCall(call, [withValue](CDatabaseContext& context, const SArguments& args) {
    const std::u16string items = TextOf(TextAt(args, 0)), text = TextOf(TextAt(args, 1));
    const std::u16string* itemsGiven = TextAt(args, 0) ? &items : nullptr;
    const std::u16string* textGiven = TextAt(args, 1) ? &text : nullptr;
    const uint32_t options = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    const uint32_t last = args.positionGiven ? uint32_t(args.position) : 0;
    if (withValue) {
      return context.CreateViewEx(TextOf(args.file), TextOf(args.secondFile), itemsGiven, textGiven, CTypedValue(),
                                  0, options, last);
    }
    return context.CreateView(TextOf(args.file), TextOf(args.secondFile), itemsGiven, textGiven, options, last);
  }));
}
void DestroyView(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string view = TextOf(args.file);
    return context.DestroyView(args.file ? &view : nullptr);
  }));
}
constexpr uint32_t kViewValueSyntax = 2;
void SetViewValue(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool withValue = r && r->nSyntax == kViewValueSyntax;
  call.ReturnBoolean(bEngineCall(call, [withValue](CDatabaseContext& context, const SArguments& args) {
    const std::u16string view = TextOf(args.file);
    if (withValue) return context.SetViewValueEx(view, CTypedValue(), 0);
    return context.SetViewValue(args.file ? &view : nullptr, 0);
  }));
}
void ResetView(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.ResetView(TextOf(args.file));
  }));
}
// The overloads with a position clear the current source.
constexpr uint32_t kClearSourceSyntax = 3;
void SetViewOption(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool clear = r && r->nSyntax >= kClearSourceSyntax;
  call.ReturnBoolean(bEngineCall(call, [clear](CDatabaseContext& context, const SArguments& args) {
    if (clear) return context.ClearCurrentSource();
    const std::u16string view = TextOf(args.file), text = TextOf(TextAt(args, 0));
    return context.SetViewOption(args.file ? &view : nullptr, TextAt(args, 0) ? &text : nullptr);
  }));
}
// A query by its name alone, or with its text on a connection or not.
constexpr uint32_t kQueryAloneSyntax = 4;
void ExecuteQuery(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool alone = r && r->nSyntax == kQueryAloneSyntax;
  call.ReturnBoolean(bEngineCall(call, [alone](CDatabaseContext& context, const SArguments& args) {
    const std::u16string query = TextOf(args.file);
    if (alone) return context.ExecuteQuery(query);
    const std::u16string connection = TextOf(args.connection);
    CTypedValue text;
    text.SetString(args.condition ? args.condition : u"");
    const uint32_t options = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return context.ExecuteSQLQuery(query, args.connection ? &connection : nullptr, options, text);
  }));
}
// The value of the item of the number (an element, or the whole item
// joined by the separator) into the result value: a procedure.
void ReadItemByIndex(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    if (args.integers.empty() || args.values.empty()) return false;
    const int32_t index = args.integers.size() > 1 ? args.integers[1] : -1;
    auto* out = const_cast<CTypedValue*>(args.values.back());
    return context.ReadItemByIndex(TextOf(args.file), args.integers[0], index, TextOf(TextAt(args, 0)), out);
  });
}

// The file at the path into the item's memo, with its kind and comment.
void AttachMemo(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  if (call.Arguments().recordItemGiven) {
    return call.ReturnBoolean(bRecordItemCall(call, [](CDatabaseContext& context, CRecordItemObject& item,
                                                       const SArguments& args) {
      const std::u16string path = TextOf(TextAt(args, 0));
      const int32_t kind = args.integers.empty() ? kDefaultMemoKind : args.integers.front();
      return context.AttachMemoOfVariable(item, TextAt(args, 0) ? &path : nullptr, uint32_t(kind));
    }));
  }
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string path = TextOf(TextAt(args, 0));
    const std::u16string comment = TextOf(TextAt(args, 1));
    const int32_t kind = args.integers.empty() ? kDefaultMemoKind : args.integers.front();
    return context.AttachMemo(TextOf(args.file), TextOf(args.item), &path, uint32_t(kind),
                              TextAt(args, 1) ? &comment : nullptr);
  }));
}
// The item's memo into the file at the path, or the file it came from.
void ExtractMemo(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  if (r && r->nSyntax == kMemoOfValue) {
    return call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
      return context.ExtractMemoToObject(CTypedValue(), TextOf(TextAt(args, 0)));
    }));
  }
  if (call.Arguments().recordItemGiven) {
    return call.ReturnBoolean(bRecordItemCall(call, [](CDatabaseContext& context, CRecordItemObject& item,
                                                       const SArguments& args) {
      const std::u16string path = TextOf(TextAt(args, 0));
      return context.ExtractMemoOfVariable(item, TextAt(args, 0) ? &path : nullptr);
    }));
  }
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string path = TextOf(TextAt(args, 0));
    return context.ExtractMemo(TextOf(args.file), TextOf(args.item), TextAt(args, 0) ? &path : nullptr);
  }));
}
// The memo mode of an item (every item, every file without a name); the
// previous mode, 1002 when the call fails before reading it.
void SetMemoMode(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = kPresetMemoMode;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const std::u16string file = args.file ? args.file : u"*";
    const std::u16string item = args.item ? args.item : u"*";
    return !args.integers.empty() && context.SetItemStatus5(&previous, file, item, uint32_t(args.integers.back()));
  });
  call.ReturnInt(previous);
}
// The text describing the item's memo.
void ItemText(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  if (call.Arguments().recordItemGiven) {
    bRecordItemCall(call, [&](CDatabaseContext& context, CRecordItemObject& item, const SArguments&) {
      return context.pszGetObjectText(&text, item);
    });
    return call.ReturnText(text);
  }
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.GetItemText(&text, TextOf(args.file), TextOf(args.item));
  });
  call.ReturnText(text);
}

// The items (or keys) of a file, of a file of an analysis file, or of a
// record variable's description, one line each; options 0x100 when none.
constexpr uint32_t kListDefaultOptions = 0x100;
template <bool Keys>
void ListItems(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  const SArguments& args = call.Arguments();
  if (!args.records.empty()) {
    bRecordVariableCall(call, [&](CDatabaseContext& context, const SArguments& given) {
      const uint32_t options = given.integers.empty() ? kListDefaultOptions : uint32_t(given.integers.front());
      return context.ListItemsOfVariable(&text, *given.records.front(), options);
    });
    return call.ReturnText(text);
  }
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& given) {
    const uint32_t options = given.integers.empty() ? kListDefaultOptions : uint32_t(given.integers.front());
    const std::u16string file = TextOf(given.file);
    if (given.texts.empty())
      return Keys ? context.ListKeysEx(&text, file, options) : context.ListItemsEx(&text, file, options);
    const std::u16string analysis = TextOf(TextAt(given, 0)), password = TextOf(TextAt(given, 1));
    return Keys ? context.ListKeys(&text, file, analysis, password, options)
                : context.ListItems(&text, file, analysis, password, options);
  });
  call.ReturnText(text);
}

// A file of a description file (its path, then the data file's path and
// the password, each optional), with a mode or not.
void DeclareFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string name = TextOf(args.file), description = TextOf(TextAt(args, 0));
    const std::u16string path = TextOf(TextAt(args, 1)), password = TextOf(TextAt(args, 2));
    if (args.integers.empty()) return context.DeclareFile(name, description, path, password);
    return context.DeclareFileEx(name, description, path, password, uint32_t(args.integers.front()));
  }));
}
// A data file that describes itself: its path, the logical name, the
// password or none.
void DeclareExternalFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.DeclareExternalFile(TextOf(TextAt(args, 0)), TextOf(TextAt(args, 1)), TextOf(TextAt(args, 2)));
  }));
}
void CancelDeclaration(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.CancelDeclaration(TextOf(args.file));
  }));
}
void ChangeName(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.ChangeName(TextOf(args.file), TextOf(TextAt(args, 0)));
  }));
}

// The state of a record (the current one without a number); 0 when the
// call fails.
void RecordState(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  uint32_t state = 0;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.GetRecordState(&state, TextOf(args.file), args.record);
  });
  call.ReturnInt(int32_t(state));
}

// Triggers: (file list, operation list, procedure, type) declares one.
void DescribeTrigger(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    const uint32_t type = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return call.nRun(kOpDescribeTrigger, Word(args.file), Word(TextAt(args, 0)), Word(args.procedure), type);
  });
}
// Enabling, disabling and removing them; a list not given is every file or
// every operation, a type not given both moments.
template <uint32_t Position>
void SwitchTriggers(CElementCallRecord* r, CComponentBase* c, void** a) {
  RunBoolean(r, c, a, [](CCall& call, const SArguments& args) {
    const uint32_t type = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return call.nRun(Position, Word(TextAt(args, 0)), Word(TextAt(args, 1)), type);
  });
}
// The integer forms: declare with a procedure, set the active flag with a
// boolean, remove otherwise; the answer is the out result.
void TriggerWithResult(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  uint32_t result = 0;
  if (call.pContext()) {
    const uint32_t type = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    if (args.procedure) {
      call.nRun(kOpDescribeTriggerWithResult, Word(&result), Word(args.file), Word(TextAt(args, 0)),
                Word(args.procedure), type);
    } else if (!args.booleans.empty()) {
      nCallContext(call.pContext(), kOpSetTriggersActive, Word(&result), Word(args.file), Word(TextAt(args, 0)), type,
                   uint32_t(args.booleans.front()));
      call.TakeContextError();
    } else {
      nCallContext(call.pContext(), kOpDestroyTriggersWithResult, Word(&result), Word(args.file),
                   Word(TextAt(args, 0)), type);
      call.TakeContextError();
    }
  }
  call.ReturnInt(int32_t(result));
}

struct SBuilt {
  uint32_t element;
  ElementHandlerFn handler;
};
constexpr SBuilt kBuilt[] = {
    {0, AddRecord},
    {1, ChangeDirectory},
    {2, CreateFile},
    {28, CreateFileIfMissing},
    {26, SetMemoMode},
    {3, WriteRecord},
    {4, CloseFile},
    {5, ReadRecord},
    {6, Move<&CDatabaseContext::ReadLast>},
    {7, Move<&CDatabaseContext::GoLast>},
    {8, Move<&CDatabaseContext::ReadPrevious>},
    {9, Move<&CDatabaseContext::GoPrevious>},
    {10, Move<&CDatabaseContext::ReadFirst>},
    {11, Move<&CDatabaseContext::GoFirst>},
    {12, Search<&CDatabaseContext::SearchFirstByValue>},
    {13, Search<&CDatabaseContext::SeekFirstByValue>},
    {14, Move<&CDatabaseContext::ReadNext>},
    {15, Move<&CDatabaseContext::GoNext>},
    {16, ModifyRecord},
    {17, OpenFile},
    {18, CrossRecord},
    {19, SubstituteDirectory},
    {20, ChangeName},
    {70, DeclareFile},
    {72, DeclareExternalFile},
    {73, CancelDeclaration},
    {21, DeleteRecord},
    {29, SavePosition},
    {30, RestorePosition},
    {31, Filter},
    {32, FilterSwitch<kOpActivateFilter>},
    {33, FilterSwitch<kOpDeactivateFilter>},
    {35, ErrorKind<kOpTestIntegrityError, true>},
    {37, MoveBy<&CDatabaseContext::ReadForward>},
    {38, MoveBy<&CDatabaseContext::ReadBackward>},
    {39, SetPlace},
    {40, SetAlias},
    {41, CopyRecord},
    {42, CloseAnalysis},
    {46, DestroyView},
    {47, ResetRecord},
    {50, StateFlag<&CDatabaseContext::IsFound, false>},
    {51, StateFlag<&CDatabaseContext::IsOut, true>},
    {52, Search<&CDatabaseContext::SearchLastByValue>},
    {53, Search<&CDatabaseContext::SeekLastByValue>},
    {55, ExecuteQuery},
    {57, FreePosition},
    {58, RecordCount},
    {60, CurrentRecordNumber},
    {61, CurrentPlace},
    {62, ComputeStatistics},
    {63, KeyCount<kOpCountDuplicates>},
    {64, KeyCount<kOpCountByKey>},
    {65, SetPassword},
    {66, OpenAnalysis},
    {67, AttachMemo},
    {68, ExtractMemo},
    {74, CountBetween},
    {75, FileExists},
    {88, ManageDirectories},
    {77, ErrorKind<kOpTestLockError, false>},
    {78, ErrorKind<kOpTestError70010, false>},
    {79, RecordState},
    {80, CancelSearch},
    {82, SelectError},
    {83, ErrorInfoText},
    {85, BindErrorProcedure},
    {86, CreateView},
    {87, SetViewOption},
    {89, FreeRecord},
    {90, ErrorKind<kOpTestPasswordError, false>},
    {92, ReadItemByIndex},
    {93, ItemValueByNumber},
    {104, ResetView},
    {105, SetViewValue},
    {134, DescribeTrigger},
    {157, ItemText},
    {163, TriggerWithResult},
    {193, SwitchTriggers<kOpEnableTriggers>},
    {194, SwitchTriggers<kOpDisableTriggers>},
    {195, SwitchTriggers<kOpDestroyTriggers>},
    {44, ListItems<false>},
    {45, ListItems<true>},
    {102, ModifyRecord},
    {371, AddRecord},
};

// The overloads of a built element its handler serves: not the ones taking
// a record variable, a composite search value or bound, the creation
// options or a whole connection description of an analysis.
bool bServed(uint32_t element, uint32_t overload) noexcept {
  const char* text = kFunctionRows[element].overloads;
  uint32_t index = 0;
  for (const char* at = text; *at; ++at) {
    if (index == overload) {
      const char* end = std::strchr(at, ';');
      const std::string shape(at, end ? size_t(end - at) : std::strlen(at));
      if (shape.find("253") != std::string::npos) return false;
      // Of the forms with objects, those of the add, the copy, the reset
      // and the item lists take record variables; those of the reset, the
      // memos and the item text items.
      if (shape.find("2006F") != std::string::npos)
        return element == 47 || element == 67 || element == 68 || element == 157;
      if (shape.find("6F") != std::string::npos)
        return element == 0 || element == 41 || element == 44 || element == 47 || element == 371;
      if (element == 31 || element == 74) return shape.find("53") == std::string::npos;
      if (element == 72) return shape.find("2F") == std::string::npos;
      return element != 66 || shape.find("7A,7A,7A") == std::string::npos;
    }
    if (*at == ';') ++index;
  }
  return false;
}

}  // namespace

ElementHandlerFn pDatabaseHandler(uint32_t element, uint32_t overload) noexcept {
  for (const SBuilt& built : kBuilt) {
    if (built.element == element) return bServed(element, overload) ? built.handler : nullptr;
  }
  return nullptr;
}
