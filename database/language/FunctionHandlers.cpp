#include "database/language/FunctionHandlers.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/language/HandlerCall.h"
#include "database/language/handlers/ListHandlers.h"
#include "database/language/handlers/ManagementHandlers.h"
#include "database/language/handlers/ContextModeHandlers.h"
#include "database/language/handlers/FileConnectionHandlers.h"
#include "database/language/handlers/FileSettingHandlers.h"
#include "database/language/handlers/KeyValueHandlers.h"
#include "database/language/handlers/LockedReadHandlers.h"
#include "database/language/handlers/StatisticsTimeHandlers.h"
#include "database/language/handlers/ViewMergeHandlers.h"

namespace {

using namespace database_handlers;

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
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), args.options);
  });
}
// Moves by a count of records (1 when the call gives none).
using CountedMove = bool (CDatabaseContext::*)(const std::u16string&, const std::u16string&, int64_t, uint32_t);
template <CountedMove Operation>
void MoveBy(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    const int64_t count = args.recordGiven ? args.record : 1;
    const uint32_t options = args.integers.empty() ? kOmittedOptions : uint32_t(args.integers.front());
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), count, options);
  });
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
  call.ReturnBoolean(bSearchCall(call, [](CDatabaseContext& context, const SArguments& args, const CTypedValue* value) {
    return (context.*Operation)(TextOf(args.file), TextOf(args.item), value, args.options);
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
  // A piece the error does not have is an empty text, not a failure; a
  // code that names no piece is refused.
  if (call.pContext() && !nCallContext(call.pContext(), kOpGetErrorInfo, Word(&text), code) &&
      !CDatabaseContext::bIsErrorInfoCode(int32_t(code)))
    call.TakeContextError();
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
// Without an item, of every key of the file ("*": of every file).
void ComputeStatistics(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  if (call.Arguments().item) {
    const SArguments& args = call.Arguments();
    return call.ReturnBoolean(call.pContext() && call.nRun(kOpComputeStatistics, Word(args.file), Word(args.item), 0));
  }
  call.ReturnBoolean(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.ComputeStatisticsAll(TextOf(args.file));
  }));
}
// A count that cannot be made answers -1.
void CountBetween(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  int64_t count = -1;
  CDatabaseContext* context = call.pEngineContext();
  if (context && args.values.size() == 2 &&
      !context->CountBetween(&count, args.file ? args.file : u"", args.item ? args.item : u"", args.values[0],
                             args.values[1]))
    call.TakeContextError();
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
      const CTypedValue none;
      const CTypedValue& selection = args.data ? *args.data : none;
      return context.CreateViewFromValue(TextOf(args.file), TextOf(args.secondFile), itemsGiven, textGiven,
                                         selection, options, last);
    }
    return context.CreateView(TextOf(args.file), TextOf(args.secondFile), itemsGiven, textGiven, options, last);
  }));
}
void DestroyView(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string view = TextOf(args.file);
    return context.DestroyView(args.file ? &view : nullptr);
  });
}
constexpr uint32_t kViewValueSyntax = 2;
void SetViewValue(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool withValue = r && r->nSyntax == kViewValueSyntax;
  call.ReturnBoolean(bEngineCall(call, [withValue](CDatabaseContext& context, const SArguments& args) {
    const std::u16string view = TextOf(args.file);
    if (withValue && args.data) return context.SetViewValueEx(view, *args.data, args.data->nLowType());
    return context.SetViewValue(args.file ? &view : nullptr, 0);
  }));
}
void ResetView(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.ResetView(TextOf(args.file));
  });
}
// The overloads with a position clear the current source. The view is
// named as a file, or (function 192) as the first text.
constexpr uint32_t kClearSourceSyntax = 3;
void SetViewOption(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool clear = r && r->nSyntax >= kClearSourceSyntax;
  call.ReturnBoolean(bEngineCall(call, [clear](CDatabaseContext& context, const SArguments& args) {
    if (clear) return context.ClearCurrentSource();
    const char16_t* named = args.file ? args.file : TextAt(args, 0);
    const char16_t* option = TextAt(args, args.file ? 0 : 1);
    const std::u16string view = TextOf(named), text = TextOf(option);
    return context.SetViewOption(named ? &view : nullptr, option ? &text : nullptr);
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
// A query run with the values of its parameters, the arguments after the
// query, the connection and the options.
void ExecuteQueryWithParameters(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::vector<CTypedValue> values;
  if (!call.bFurtherValues(&values)) return call.ReturnBoolean(false);
  call.ReturnBoolean(bEngineCall(call, [&values](CDatabaseContext& context, const SArguments& args) {
    const std::u16string connection = TextOf(args.connection);
    const uint32_t options = args.integers.empty() ? 0 : uint32_t(args.integers.front());
    return context.ExecuteQueryWithParameters(TextOf(args.file), args.connection ? &connection : nullptr, options,
                                              values.empty() ? nullptr : values.data(), uint32_t(values.size()));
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
      return Keys ? context.ListKeys(&text, file, options) : context.ListItems(&text, file, options);
    const std::u16string analysis = TextOf(TextAt(given, 0)), password = TextOf(TextAt(given, 1));
    return Keys ? context.ListKeysOfAnalysis(&text, file, analysis, password, options)
                : context.ListItemsOfAnalysis(&text, file, analysis, password, options);
  });
  call.ReturnText(text);
}

// A file of a description file (its path, then the data file's path and
// the password, each optional), with a mode or not.
void DeclareFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    const std::u16string name = TextOf(args.file), description = TextOf(TextAt(args, 0));
    const std::u16string path = TextOf(TextAt(args, 1)), password = TextOf(TextAt(args, 2));
    if (args.integers.empty()) return context.DeclareFile(name, description, path, password);
    return context.DeclareFileEx(name, description, path, password, uint32_t(args.integers.front()));
  });
}
// A data file that describes itself: its path, the logical name, the
// password or none (a null password is none).
void DeclareExternalFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  const bool nullPassword = call.bArgumentNull(3);
  call.ReturnBoolean(bEngineCall(call, [nullPassword](CDatabaseContext& context, const SArguments& args) {
    const char16_t* password = nullPassword ? nullptr : TextAt(args, 2);
    return context.DeclareExternalFile(TextOf(TextAt(args, 0)), TextOf(TextAt(args, 1)), TextOf(password));
  }));
}
void CancelDeclaration(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.CancelDeclaration(TextOf(args.file));
  });
}
void ChangeName(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.ChangeName(TextOf(args.file), TextOf(TextAt(args, 0)));
  });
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
    {27, ManageItem},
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
    {22, LockFile},
    {23, UnlockFile},
    {24, UnlockRecord},
    {25, SetMode},
    {29, SavePosition},
    {30, RestorePosition},
    {31, Filter},
    {32, FilterSwitch<kOpActivateFilter>},
    {33, FilterSwitch<kOpDeactivateFilter>},
    {34, ManageIntegrity},
    {35, ErrorKind<kOpTestIntegrityError, true>},
    {36, ChangeKey},
    {37, MoveBy<&CDatabaseContext::ReadForward>},
    {38, MoveBy<&CDatabaseContext::ReadBackward>},
    {39, SetPlace},
    {40, SetAlias},
    {41, CopyRecord},
    {42, CloseAnalysis},
    {43, ListFiles},
    {46, DestroyView},
    {47, ResetRecord},
    {50, StateFlag<&CDatabaseContext::IsFound, false>},
    {51, StateFlag<&CDatabaseContext::IsOut, true>},
    {52, Search<&CDatabaseContext::SearchLastByValue>},
    {53, Search<&CDatabaseContext::SeekLastByValue>},
    {54, LockRecord},
    {55, ExecuteQuery},
    {56, ExecuteQueryWithParameters},
    {57, FreePosition},
    {58, RecordCount},
    {59, InactiveCount},
    {60, CurrentRecordNumber},
    {61, CurrentPlace},
    {62, ComputeStatistics},
    {63, KeyCount<kOpCountDuplicates>},
    {64, KeyCount<kOpCountByKey>},
    {65, SetPassword},
    {66, OpenAnalysis},
    {67, AttachMemo},
    {68, ExtractMemo},
    {69, ActiveCount},
    {74, CountBetween},
    {75, FileExists},
    {88, ManageDirectories},
    {77, ErrorKind<kOpTestLockError, false>},
    {78, ErrorKind<kOpTestError70010, false>},
    {79, RecordState},
    {80, CancelSearch},
    {81, FileVersion},
    {82, SelectError},
    {83, ErrorInfoText},
    {85, BindErrorProcedure},
    {86, CreateView},
    {87, SetViewOption},
    {89, FreeRecord},
    {90, ErrorKind<kOpTestPasswordError, false>},
    {92, ReadItemByIndex},
    {93, ItemValueByNumber},
    {94, RecordValue},
    {104, ResetView},
    {105, SetViewValue},
    {118, SearchFromStart<&CDatabaseContext::SearchFirstByValue, 0>},
    {119, ErrorKind<kOpTestLockError, false>},
    {120, ErrorKind<kOpTestError70010, false>},
    {121, SearchFromStart<&CDatabaseContext::SeekFirstByValue, 0>},
    {122, LockedRead<kLockOption16>},
    {123, LockedRead<kLockOption8>},
    {124, LockedMove<&CDatabaseContext::ReadLast, kLockOption16>},
    {125, LockedMove<&CDatabaseContext::ReadLast, kLockOption8>},
    {126, LockedMove<&CDatabaseContext::ReadFirst, kLockOption16>},
    {127, LockedMove<&CDatabaseContext::ReadFirst, kLockOption8>},
    {128, LockedMove<&CDatabaseContext::ReadPrevious, kLockOption8>},
    {129, LockedMove<&CDatabaseContext::ReadNext, kLockOption8>},
    {130, LockedMove<&CDatabaseContext::ReadNext, kLockOption16>},
    {131, LockedMove<&CDatabaseContext::ReadPrevious, kLockOption16>},
    {134, DescribeTrigger},
    {136, SetRemoteAccess},
    {139, StartTransaction},
    {140, EndTransaction},
    {141, CancelTransaction},
    {143, BeginReadLocking},
    {144, EndReadLocking},
    {151, SwapWriteSwitch},
    {152, SetPhysicalName},
    {153, ChangeDirectory},
    {154, SearchFromStart<&CDatabaseContext::SearchFirstByValue, kLockOption16>},
    {155, SearchFromStart<&CDatabaseContext::SearchFirstByValue, kLockOption8>},
    {157, ItemText},
    {163, TriggerWithResult},
    {193, SwitchTriggers<kOpEnableTriggers>},
    {194, SwitchTriggers<kOpDisableTriggers>},
    {195, SwitchTriggers<kOpDestroyTriggers>},
    {44, ListItems<false>},
    {45, ListItems<true>},
    {102, ModifyRecord},
    {103, ItemSearch},
    {106, ManageLocks},
    {107, ContextText},
    {137, FreeTransactionLocks},
    {138, SetFileOption9},
    {145, SetFileOption16},
    {158, SetFileOption17},
    {213, CopySourceToFile},
    {215, ListAccessProviders},
    {146, ItemDescription},
    {109, RefreshFileCounts},
    {223, TurnFileLocksOn},
    {224, TurnFileLocksOff},
    {76, BuildKeyValue},
    {245, BuildKeyValue},
    {241, StatisticsDate},
    {242, StatisticsTime},
    {132, NumberedView},
    {187, MergeViews},
    {192, SetViewOption},
    {189, CancelAlias},
    {190, AlwaysFalse},
    {208, ChangeConnection},
    {209, CloseConnection},
    {210, OpenConnection},
    {212, DescribeConnection},
    {214, ConnectionInfoText},
    {236, OpenConnection},
    {217, ListAnalysisFiles},
    {218, AlwaysTrue},
    {219, ServerTransactionState},
    {237, CloseConnection},
};

// The overloads of a built element its handler serves: not the ones taking
// a record variable, a composite bound, the creation
// options, a whole connection description of an analysis, the files of a
// connection or the integrity checks of a link description.
bool bServed(uint32_t element, uint32_t overload) noexcept {
  const char* text = kFunctionRows[element].overloads;
  uint32_t index = 0;
  for (const char* at = text; *at; ++at) {
    if (index == overload) {
      const char* end = std::strchr(at, ';');
      const std::string shape(at, end ? size_t(end - at) : std::strlen(at));
      // Of the forms with objects, those of the add, the copy, the reset
      // and the item lists take record variables; those of the reset, the
      // memos and the item text items.
      if (shape.find("2006F") != std::string::npos)
        return element == 47 || element == 67 || element == 68 || element == 157;
      if (shape.find("6F") != std::string::npos)
        return element == 0 || element == 41 || element == 44 || element == 47 || element == 94;
      if (element == 31 || element == 74) return shape.find("53") == std::string::npos;
      if (element == 72) return shape.find("2F") == std::string::npos;
      if (element == 34) return shape.find("45") == std::string::npos;
      if (element == 43) return shape.find("7A,7A,7A") == std::string::npos;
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
