#include "database/language/handlers/ManagementHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

namespace {

// The options of a lock or key call: the last integer, 0x80 (omitted) when
// the overload has none.
uint32_t OptionsOf(const SArguments& args) noexcept {
  return args.integers.empty() ? kOmittedOptions : uint32_t(args.integers.back());
}

// A count of records of a fixed kind; 0 when the call fails.
using KindCount = bool (CDatabaseContext::*)(int64_t*, const std::u16string&);
template <KindCount Operation>
void CountOfKind(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int64_t count = 0;
  if (!bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
        return (context.*Operation)(&count, TextOf(args.file));
      })) {
    count = 0;
  }
  call.ReturnInt64(count);
}

// A switch of a file and an item ("*" for every one); the setting that was
// in force, the preset when the call fails before reading it.
using ItemSetting = bool (CDatabaseContext::*)(int32_t*, const std::u16string&, const std::u16string&, uint32_t);
template <ItemSetting Operation, int32_t Preset>
void ItemSwitch(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = Preset;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const std::u16string file = args.file ? args.file : u"*", item = args.item ? args.item : u"*";
    return !args.booleans.empty() && (context.*Operation)(&previous, file, item, uint32_t(args.booleans.back()));
  });
  call.ReturnBoolean(previous != 0);
}

}  // namespace

void LockFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.LockFile(TextOf(args.file), OptionsOf(args));
  });
}
void UnlockFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.UnlockFile(TextOf(args.file));
  });
}
// Without a number, the current record.
void LockRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.LockRecord(TextOf(args.file), args.record, OptionsOf(args));
  });
}
void UnlockRecord(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.UnlockRecord(TextOf(args.file), args.record);
  });
}
// The lock mode and the second mode (1020 when none) of a file or of every
// file; the mode in force before, 1031 when the call fails.
void SetMode(CElementCallRecord* r, CComponentBase* c, void** a) {
  constexpr int32_t kPresetMode = 1031;
  constexpr uint32_t kDefaultSecondMode = 1020;
  CCall call(r, c, a);
  const SArguments& args = call.Arguments();
  if (!call.pContext() || args.integers.empty()) return call.ReturnInt(kPresetMode);
  const uint32_t second = args.integers.size() > 1 ? uint32_t(args.integers[1]) : kDefaultSecondMode;
  const uint32_t mode = uint32_t(args.integers[0]);
  const uintptr_t previous = call.nRun(kOpSetFileMode, Word(args.file ? args.file : u"*"), mode, second);
  call.ReturnInt(previous ? int32_t(previous) : kPresetMode);
}
void ManageItem(CElementCallRecord* r, CComponentBase* c, void** a) {
  ItemSwitch<&CDatabaseContext::SetItemOption0, 1>(r, c, a);
}
void ItemSearch(CElementCallRecord* r, CComponentBase* c, void** a) {
  ItemSwitch<&CDatabaseContext::SetItemOption15, 0>(r, c, a);
}
// The check of the locks of a file ("*": every file); the switch in force
// before, true when the call fails before reading it.
void ManageLocks(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = 1;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return !args.booleans.empty() &&
           context.SetFileOption7(&previous, uint32_t(args.booleans.back()), args.file ? args.file : u"*");
  });
  call.ReturnBoolean(previous != 0);
}
// The integrity checks of a link ("*": every link) from a file's side
// ("*": every file), of the kinds (8, all of them, when none); whether one
// of the kinds was checked before, false when the call fails.
void ManageIntegrity(CElementCallRecord* r, CComponentBase* c, void** a) {
  constexpr uint32_t kEveryKind = 8;
  CCall call(r, c, a);
  int32_t previous = 0;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    const std::u16string link = args.link ? args.link : u"*", file = args.file ? args.file : u"*";
    const uint32_t kinds = args.integers.empty() ? kEveryKind : uint32_t(args.integers.front());
    return !args.booleans.empty() &&
           context.SetIntegrityChecks(&previous, link, file, kinds, uint32_t(args.booleans.back()));
  });
  call.ReturnBoolean(previous != 0);
}
// The key item that orders the file's browses (the file's first key
// without an item).
void ChangeKey(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.DoChangeKey(TextOf(args.file), TextOf(args.item), OptionsOf(args));
  });
}
// The crossed-out and deleted records.
void InactiveCount(CElementCallRecord* r, CComponentBase* c, void** a) {
  CountOfKind<&CDatabaseContext::GetRecordCount32>(r, c, a);
}
void ActiveCount(CElementCallRecord* r, CComponentBase* c, void** a) {
  CountOfKind<&CDatabaseContext::GetRecordCount16>(r, c, a);
}
// -1 when the call fails.
void FileVersion(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t version = -1;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.GetFileVersion(&version, TextOf(args.file));
  });
  call.ReturnInt(version);
}
// A text, or a number as its digits.
void ContextText(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    if (!args.integers.empty()) return context.SendContextNumber(args.integers.front());
    return context.SendContextText(TextOf(TextAt(args, 0)));
  });
}

}  // namespace database_handlers
