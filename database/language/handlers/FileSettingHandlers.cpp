/*
 * Carries calls of the database functions over to CDatabaseContext. A handler wraps the record,
 * component and argument array in a CCall, and a lambda passes the parsed arguments to one engine
 * method. ReturnEngineBoolean covers handlers that answer only success or failure; the others use
 * bEngineCall and return a local that the lambda filled. That local is set before the call, so an
 * engine call that fails without writing it still gives a defined result.
 */
#include "database/language/handlers/FileSettingHandlers.h"

#include "database/language/HandlerCall.h"

namespace database_handlers {

namespace {

// The file a setting is given to: every file when none is named.
std::u16string SettingFile(const SArguments& args) { return args.file ? args.file : u"*"; }

// A missing integer counts as 0, so callers can't tell it from a 0 that was given.
int32_t FirstInteger(const SArguments& args) noexcept { return args.integers.empty() ? 0 : args.integers.front(); }

}  // namespace

// The locks of the file's transaction (of the current file without a
// name): 1 when freed, else 0.
void FreeTransactionLocks(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  call.ReturnInt(bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.FreeTransactionLocks(TextOf(args.file));
  }) ? 1 : 0);
}

// A missing boolean switches the option off, and a nonzero value such as -1 reaches the engine as
// 1.
void SetFileOption9(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    const int32_t value = args.booleans.empty() ? 0 : args.booleans.front();
    return context.SetFileOption9(SettingFile(args), value != 0 ? 1 : 0);
  });
}

// The previous value (0 to 2), given with the boolean type.
void SetFileOption16(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = 0;
  // The success flag is dropped: the program gets the previous value, or the initial 0 when the
  // engine wrote none. A negative setting wraps in the unsigned cast, so -1 arrives as 0xFFFFFFFF.
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.SetFileOption16(&previous, SettingFile(args), uint32_t(FirstInteger(args)));
  });
  call.ReturnWord(previous, kTypeBoolean);
}

// The previous value (0x80000 when the value is refused).
void SetFileOption17(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  int32_t previous = 0;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    return context.SetFileOption17(&previous, SettingFile(args), uint32_t(FirstInteger(args)));
  });
  call.ReturnInt(previous);
}

void CopySourceToFile(CElementCallRecord* r, CComponentBase* c, void** a) {
  ReturnEngineBoolean(r, c, a, [](CDatabaseContext& context, const SArguments& args) {
    return context.CopyToNewFile(TextOf(args.file), TextOf(TextAt(args, 0)));
  });
}

void ListAccessProviders(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  // The result isn't checked; a failure shows as whatever text was filled in, empty if none.
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments&) { return context.ListProviders(&text); });
  call.ReturnText(text);
}

// Shared body of the two switches below. The previous setting is required by the engine method but
// dropped here, and the file name doesn't go through SettingFile, so a missing name isn't turned
// into "*".
static void SetFileLocks(CElementCallRecord* r, CComponentBase* c, void** a, uint32_t value) {
  ReturnEngineBoolean(r, c, a, [value](CDatabaseContext& context, const SArguments& args) {
    int32_t previous = 0;
    return context.SetFileOption7(&previous, value, TextOf(args.file));
  });
}
void TurnFileLocksOn(CElementCallRecord* r, CComponentBase* c, void** a) { SetFileLocks(r, c, a, 1); }
void TurnFileLocksOff(CElementCallRecord* r, CComponentBase* c, void** a) { SetFileLocks(r, c, a, 0); }

void RefreshFileCounts(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  // Nothing is returned to the program, not even a failure.
  bEngineCall(call, [](CDatabaseContext& context, const SArguments& args) {
    return context.RefreshFileInfo(TextOf(args.file));
  });
}

void ItemDescription(CElementCallRecord* r, CComponentBase* c, void** a) {
  CCall call(r, c, a);
  std::u16string text;
  bEngineCall(call, [&](CDatabaseContext& context, const SArguments& args) {
    // The name wins when an item name is present; the number is read only without one, and is then
    // 0 if no integer was given.
    if (args.item) return context.GetItemInfoByName(&text, TextOf(args.file), args.item);
    return context.GetItemInfoByNumber(&text, TextOf(args.file), FirstInteger(args));
  });
  call.ReturnText(text);
}

}  // namespace database_handlers
