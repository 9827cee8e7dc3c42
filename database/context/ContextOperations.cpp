// The table of the context's 644 operations. Every position answers: the
// reserved ones change nothing and give back their first argument, the
// built ones run their operation, and an operation not built yet fails
// through the frame with an internal error.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextAliasCopyOperations.h"
#include "database/context/ContextAutoIdOperations.h"
#include "database/context/ContextBookmarkOperations.h"
#include "database/context/ContextRecordVariableOperations.h"
#include "database/context/ContextConnectionOperations.h"
#include "database/context/ContextDefaultsOperations.h"
#include "database/context/ContextDescriptionOperations.h"
#include "database/context/ContextFileSizeOperations.h"
#include "database/context/ContextFilterOperations.h"
#include "database/context/ContextListOperations.h"
#include "database/context/ContextMemoOperations.h"
#include "database/context/ContextOptionOperations.h"
#include "database/context/ContextPropertyOperations.h"
#include "database/context/ContextQueryOperations.h"
#include "database/context/ContextServiceOperations.h"
#include "database/context/ContextSettingTextOperations.h"
#include "database/context/ContextSourceRequestOperations.h"
#include "database/context/ContextStructureOperations.h"
#include "database/context/ContextTextRoutines.h"
#include "database/context/ContextTriggerOperations.h"
#include "database/context/ContextViewOperations.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/datasource/DataSource.h"
#include "database/records/TextConversion.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace {

using namespace operationwords;

Words Reserved(IDatabaseContextFace*, Words first, Words, Words, Words, Words, Words) { return first; }
// The fixed answers use no object and open no frame, so a call at such a position leaves the
// context's last error as it was.
Words ReturnsZero(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) { return 0; }
Words ReturnsOne(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) { return 1; }
// The throw has to happen inside nRunFramed, which turns it into an error of this context;
// outside, it would pass through the table call into the caller. The return type is spelled out
// because a body that does nothing but throw would give void.
Words NotBuilt(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).nRunFramed({}, []() -> Words { throw std::logic_error("operation not available"); });
}

// The object is not read here, nor in the next two operations, so these numbers do not depend on
// the state of the context that is asked.
Words nGetInterfaceVersion(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) {
  return kContextInterfaceVersion;
}
Words nGetOldestCompatibleVersion(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) {
  return kContextOldestCompatibleVersion;
}
Words nGetComponentNumber(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) {
  return kDatabaseComponentNumber;
}
// Null stands for an execution context the caller does not have. Release below passes the caller's
// own instead, and both answer with what nRelease gives back.
Words ReleaseNoCaller(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).nRelease(nullptr);
}
// Gives the same release a second position, 237 beside 6. The words received are dropped, since
// ReleaseNoCaller reads none of them.
Words ReleaseNoCaller2(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return ReleaseNoCaller(self, 0, 0, 0, 0, 0, 0);
}
Words Release(IDatabaseContextFace* self, Words execContext, Words, Words, Words, Words, Words) {
  return Context(self).nRelease(reinterpret_cast<void*>(execContext));
}
// The current data source's name into the buffer of the size (in
// characters, its end included), cut to fit; null and an empty text
// without one.
Words GetCurrentSourceName(IDatabaseContextFace* self, Words buffer, Words size, Words, Words, Words, Words) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || size == 0) return 0;
  const std::u16string name = pszGetCoreCurrentName(Context(self).Core());
  // One character is kept back for the end. With size 5 and a name of 6 characters, length is
  // min(6, 4) = 4, so four characters are copied and out[4] receives the 0. With size 1 the buffer
  // holds just the end.
  const size_t length = std::min<size_t>(name.size(), size - 1);
  name.copy(out, length);
  out[length] = 0;
  // An empty name has already put an end into the buffer, so the caller finds a readable empty
  // text there even though the answer is 0.
  return name.empty() ? 0 : buffer;
}
// The manager does the counting, not the context itself. The count is read after that call, so the
// caller sees the state with its own use taken.
Words AddRef(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  context.Manager().AddRefContext(&context);
  return context.nRefs();
}
// The link is an opaque address that is not looked at here. The answer is whatever SetCallerLink
// returns, passed back as a word.
Words SetVMLink(IDatabaseContextFace* self, Words link, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).SetCallerLink(reinterpret_cast<void*>(link)));
}
Words pGetVMLink(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).pGetVMLink());
}
Words pGetExecContext(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).pGetExecContext());
}
// Hands out the address of the context's own error object and not a copy, so the caller must not
// free it or keep it longer than the context. The same holds for pGetCore.
Words pGetLastError(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(&Context(self).LastError());
}
Words nGetContextNumber(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).nGetNumber();
}
// The context takes over the caller's use of the object.
Words SetAttachedObject(IDatabaseContextFace* self, Words object, Words, Words, Words, Words, Words) {
  Context(self).Attached().Attach(reinterpret_cast<void*>(object));
  // The object's own address serves as the nonzero sign of success, as it does in
  // SetReopenOnCheck.
  return reinterpret_cast<Words>(self);
}
Words pGetAttachedObject(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).Attached().pGet());
}
Words pGetCore(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(&Context(self).Core());
}

// The test is a template argument, so each instance is a plain function with the table's signature
// and needs no stored state. The noexcept in the parameter type means that a test declared without
// it cannot be used here.
template <bool (CDatabaseContext::*Test)(uint32_t*) noexcept>
Words ErrorTest(IDatabaseContextFace* self, Words out, Words, Words, Words, Words, Words) {
  return (Context(self).*Test)(reinterpret_cast<uint32_t*>(out)) ? 1 : 0;
}

// The tests of the last error's kind, under the names of their positions.
constexpr ContextOperation bTestLockError = ErrorTest<&CDatabaseContext::bIsLockError>;
// The second names exist because the same test answers at two positions: the lock test at 142 and
// 47, the duplicate test at 143 and 48.
constexpr ContextOperation bTestLockError2 = bTestLockError;
// The number is part of the name alone; the test that runs is bIsDuplicateError.
constexpr ContextOperation bTestError70010 = ErrorTest<&CDatabaseContext::bIsDuplicateError>;
constexpr ContextOperation bTestError70010b = bTestError70010;
constexpr ContextOperation bTestIntegrityError = ErrorTest<&CDatabaseContext::bIsIntegrityError>;
constexpr ContextOperation bTestPasswordError = ErrorTest<&CDatabaseContext::bIsPasswordError>;

// A piece of the selected error's text as a new heap text in *out (null
// without one), freed with FreeHeapText.
Words GetErrorInfo(IDatabaseContextFace* self, Words out, Words code, Words, Words, Words, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  // Without a place for the text there is nothing to deliver, so the call answers 0 and does not
  // ask the context.
  if (!text) return 0;
  *text = nullptr;
  // The piece is fetched into a local text first, so a failure leaves *out null and there is no
  // heap text to free.
  std::u16string piece;
  // The low 32 bits of the word are read as a signed number, so a word of 0xFFFFFFFF asks for code
  // -1.
  if (!Context(self).bGetErrorInfo(&piece, static_cast<int32_t>(code))) return 0;
  HStrAssign(text, piece.c_str());
  return 1;
}
// Takes the address of the caller's pointer, not the text itself. The object is not used, so a
// text can be freed without regard to the context that made it.
Words FreeHeapText(IDatabaseContextFace*, Words text, Words, Words, Words, Words, Words) {
  CDatabaseContext::FreeString(reinterpret_cast<char16_t**>(text));
  return 1;
}
// The host is passed on untested and the answer is 1 in either case. EndHandlerCall takes no host,
// so the context itself has to know which one it ends; the two calls belong together.
Words BeginHandlerCall(IDatabaseContextFace* self, Words host, Words, Words, Words, Words, Words) {
  Context(self).BeginProcedureHost(reinterpret_cast<IExecContext*>(host));
  return 1;
}
Words EndHandlerCall(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  Context(self).EndProcedureHost();
  return 1;
}
Words MarkErrorsTested(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  Context(self).MarkErrorsTested();
  return 1;
}
// The name goes on as a raw address and not through Text, so a null name reaches the context as
// null.
Words bHandlerAllowsFile(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).bMayCallDuringHandling(reinterpret_cast<const char16_t*>(name)) ? 1 : 0;
}

// The saved error states take the address of the record's pointer.
SSavedErrorState** ErrorState(Words word) noexcept { return reinterpret_cast<SSavedErrorState**>(word); }
Words SaveErrorState(IDatabaseContextFace* self, Words out, Words, Words, Words, Words, Words) {
  return Context(self).SaveErrorState(ErrorState(out)) ? 1 : 0;
}
// The answer is a fixed 1 because the context's call is used without a result. SaveErrorState, in
// contrast, can answer 0, so the caller should test that one before relying on the state.
Words RestoreErrorState(IDatabaseContextFace* self, Words state, Words, Words, Words, Words, Words) {
  Context(self).RestoreErrorState(ErrorState(state));
  return 1;
}
// Freeing works without the object, so a saved state can be given back without a context to run
// on.
Words FreeErrorState(IDatabaseContextFace*, Words state, Words, Words, Words, Words, Words) {
  CDatabaseContext::FreeErrorState(ErrorState(state));
  return 1;
}

Words bHasError(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).bHasError() ? 1 : 0;
}
// The word answered tells whether the selection worked; the selected error's number travels
// through out. The mode is cut to a signed 32-bit value, so negative modes keep their sign.
Words nNavigateError(IDatabaseContextFace* self, Words out, Words mode, Words, Words, Words, Words) {
  return Context(self).nSelectError(reinterpret_cast<int32_t*>(out), static_cast<int32_t>(mode)) ? 1 : 0;
}

// The adapters from here on mostly share one shape: Text makes a string of a text word, a 32-bit
// cast keeps the low half of an option word, and the bool result becomes 1 or 0. Exceptions to the
// shape are noted where they occur.
Words OpenFile(IDatabaseContextFace* self, Words name, Words password, Words accessMode, Words, Words, Words) {
  return Context(self).bOpenFile(Text(name), Text(password), static_cast<uint32_t>(accessMode)) ? 1 : 0;
}
Words OpenAnalysis(IDatabaseContextFace* self, Words path, Words password, Words, Words, Words, Words) {
  return Context(self).bOpenAnalysis(Text(path), Text(password)) ? 1 : 0;
}
Words OpenAnalysisEx(IDatabaseContextFace* self, Words path, Words password, Words option, Words, Words, Words) {
  return Context(self).OpenAnalysisEx(Text(path), Text(password), uint32_t(option)) ? 1 : 0;
}
Words SetAnalysisDirect(IDatabaseContextFace* self, Words path, Words option, Words, Words, Words, Words) {
  return Context(self).SetAnalysisDirect(Text(path), uint32_t(option)) ? 1 : 0;
}
Words OpenAnalysisOnServer(IDatabaseContextFace* self, Words path, Words password, Words server, Words user,
                           Words userPassword, Words) {
  return Context(self).OpenAnalysisOnServer(Text(path), Text(password), Text(server), Text(user),
                                            Text(userPassword))
             ? 1
             : 0;
}
Words bCreateFile(IDatabaseContextFace* self, Words name, Words password, Words, Words, Words, Words) {
  return Context(self).bCreateFile(Text(name), Text(password)) ? 1 : 0;
}
// The same creation as bCreateIfAbsentEx with options fixed at 0, so an options word passed to
// this position has no effect.
Words bCreateIfAbsent(IDatabaseContextFace* self, Words names, Words password, Words, Words, Words, Words) {
  return Context(self).CreateFileIfMissingEx(Text(names), Text(password), 0) ? 1 : 0;
}
Words bCreateIfAbsentEx(IDatabaseContextFace* self, Words names, Words password, Words options, Words, Words,
                        Words) {
  return Context(self).CreateFileIfMissingEx(Text(names), Text(password), static_cast<uint32_t>(options)) ? 1 : 0;
}
Words bCreateFileEx(IDatabaseContextFace* self, Words names, Words password, Words options, Words, Words, Words) {
  return Context(self).CreateFileEx(Text(names), Text(password), static_cast<uint32_t>(options)) ? 1 : 0;
}
Words bCreateFileUnchecked(IDatabaseContextFace* self, Words names, Words password, Words options, Words, Words,
                           Words) {
  return Context(self).bCreateFileUnchecked(Text(names), Text(password), static_cast<uint32_t>(options)) ? 1 : 0;
}
// The frame is opened here around the context's SetFileMode, with the file name set beforehand so
// that an error can name the file. The value comes back as the context gives it and is not reduced
// to 1 or 0.
Words SetFileMode(IDatabaseContextFace* self, Words name, Words mode, Words lockMethod, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  FramedCall call;
  call.fileName = CDatabaseContext::pszErrorFileName(Text(name), nullptr);
  return context.nRunFramed(call, [&] {
    return context.SetFileMode(Text(name), static_cast<uint32_t>(mode), static_cast<uint32_t>(lockMethod));
  });
}
Words CloseAll(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).CloseAnalysis() ? 1 : 0;
}

Words AddRecord(IDatabaseContextFace* self, Words name, Words options, Words, Words, Words, Words) {
  return Context(self).AddRecord(Text(name), uint32_t(options)) ? 1 : 0;
}
// A record number takes two words, low half first, and RecordNumber joins them. The options
// therefore stand in the fourth word here, but in the second for AddRecord and SaveRecord, which
// take no number.
Words ModifyRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words, Words) {
  return Context(self).ModifyRecord(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
Words WriteRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words, Words) {
  return Context(self).WriteRecord(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
Words CrossRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words, Words) {
  return Context(self).CrossRecord(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
Words FreeCrossed(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).FreeCrossed(Text(name)) ? 1 : 0;
}
Words DeleteRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words, Words, Words) {
  return Context(self).DeleteRecord(Text(name), RecordNumber(low, high)) ? 1 : 0;
}
// The options are the one difference from DeleteRecord: the plain form does not read the fourth
// word, so a caller that needs options must use this position.
Words DeleteRecordWithOptions(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words,
                              Words) {
  return Context(self).DeleteRecordEx(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
// Saving takes (file, options, a word the local files do not use).
Words SaveRecord(IDatabaseContextFace* self, Words name, Words options, Words, Words, Words, Words) {
  return Context(self).SaveRecord(Text(name), uint32_t(options)) ? 1 : 0;
}
Words ReadRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words, Words) {
  return Context(self).ReadRecord(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
// The moves take (file, key item, options).
template <bool (CDatabaseContext::*Operation)(const std::u16string&, const std::u16string&, uint32_t)>
Words MoveAlongKey(IDatabaseContextFace* self, Words name, Words key, Words options, Words, Words, Words) {
  // The operation is fixed when the template is instantiated. Position 90 with ReadLast and
  // position 39 with Last thus differ in the member they call and in nothing else.
  return (Context(self).*Operation)(Text(name), Text(key), uint32_t(options)) ? 1 : 0;
}
// The reading moves with a fixed lock option take (file, key).
template <bool (CDatabaseContext::*Operation)(const std::u16string&, const std::u16string&, uint32_t),
          uint32_t LockOption>
Words MoveWithLock(IDatabaseContextFace* self, Words name, Words key, Words, Words, Words, Words) {
  // LockOption is the complete options value and not an addition: a third word from the caller is
  // not read, so these positions cannot carry further options.
  return (Context(self).*Operation)(Text(name), Text(key), LockOption) ? 1 : 0;
}
// The distance is a 64-bit number in two words, which moves the options to the fifth word.
// MoveAlongKey has them in the third, so the two forms must not be exchanged in the table.
template <bool (CDatabaseContext::*Operation)(const std::u16string&, const std::u16string&, int64_t, uint32_t)>
Words MoveBy(IDatabaseContextFace* self, Words name, Words key, Words low, Words high, Words options, Words) {
  return (Context(self).*Operation)(Text(name), Text(key), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
// Reads by number with a fixed lock option take (file, record low, high)
// and go through the table's own read, as every read by number does.
template <uint32_t LockOption>
Words ReadRecordWithLock(IDatabaseContextFace* self, Words name, Words low, Words high, Words, Words, Words) {
  // The call goes through the object's table, so an entry put at kOpReadRecord later also serves
  // the locking reads. That entry must keep the order (file, low, high, options), because
  // LockOption is handed over as the fourth word.
  return self->pOperations[kOpReadRecord](self, name, low, high, LockOption, 0, 0);
}
// The moves of the engine's own callers: one step, options added.
template <uint32_t ReadType, bool Reading, uint32_t Added>
Words MoveInternal(IDatabaseContextFace* self, Words name, Words key, Words options, Words, Words, Words) {
  // The fixed 1 is the number of steps. The added bits are joined to the caller's options, so the
  // caller cannot clear them: options 0x10 with 0x80004000 added give 0x80004010.
  return Context(self).MoveOnKey(Text(name), Text(key), ReadType, 1, Reading, uint32_t(options) | Added) ? 1 : 0;
}
// (source file, path of the new data file).
Words bCopyToNewFile(IDatabaseContextFace* self, Words source, Words path, Words, Words, Words, Words) {
  return Context(self).CopyToNewFile(Text(source), Text(path)) ? 1 : 0;
}
// (file, key, address of the 64-bit count, start mode).
Words Skip(IDatabaseContextFace* self, Words name, Words key, Words count, Words startMode, Words, Words) {
  // The count is passed by address and not in two words as for MoveBy, so it must point to a full
  // 64-bit number. The address is handed on without a test for null.
  return Context(self).Skip(Text(name), Text(key), reinterpret_cast<int64_t*>(count), uint32_t(startMode)) ? 1 : 0;
}
Words ChangeKey(IDatabaseContextFace* self, Words name, Words key, Words options, Words, Words, Words) {
  return Context(self).DoChangeKey(Text(name), Text(key), uint32_t(options)) ? 1 : 0;
}
Words ChangeKeyInternal(IDatabaseContextFace* self, Words name, Words key, Words options, Words, Words, Words) {
  // Adds the same bits that the internal moves to the first and last record add; otherwise this is
  // ChangeKey with the caller's options.
  return Context(self).DoChangeKey(Text(name), Text(key), uint32_t(options) | 0x80004000u) ? 1 : 0;
}
Words CancelSearch(IDatabaseContextFace* self, Words name, Words key, Words, Words, Words, Words) {
  return Context(self).CancelSearch(Text(name), Text(key)) ? 1 : 0;
}
Words IsDirectAccess(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  // The context's answer is passed back unchanged, not reduced to 1 or 0 as in the neighbouring
  // operations.
  return Context(self).bIsDirectAccess(Text(name));
}
// The searches of a typed value take (file, key item, value[, options]);
// the fixed forms search with the options they add alone.
const CTypedValue* Value(Words word) noexcept { return reinterpret_cast<const CTypedValue*>(word); }
// Added is the whole options value here, so a fourth word from the caller is not read. Reading
// tells the context whether to read the record found, and Forward gives the direction of the
// search.
template <bool Reading, uint32_t Added, bool Forward>
Words Search(IDatabaseContextFace* self, Words name, Words key, Words value, Words, Words, Words) {
  return Context(self).SearchByKey(Text(name), Text(key), Value(value), Reading, Added, Forward) ? 1 : 0;
}
// The caller's options are joined with the added ones. With 0x1000 added, a caller passing 0x08
// searches with 0x1008, which is exactly what the fixed form for lock mode 1 passes.
template <bool Reading, uint32_t Added, bool Forward>
Words SearchWithOptions(IDatabaseContextFace* self, Words name, Words key, Words value, Words options, Words, Words) {
  return Context(self).SearchByKey(Text(name), Text(key), Value(value), Reading, uint32_t(options) | Added, Forward)
             ? 1
             : 0;
}
// The searches of stored bytes take (file, key item, bytes, size[, options]).
const uint8_t* Bytes(Words word) noexcept { return reinterpret_cast<const uint8_t*>(word); }
// The key is given as stored bytes with an explicit size, so it may contain zero bytes. The size
// is cut to 32 bits and must match the memory behind the address, since it is not checked here.
template <bool Reading, uint32_t Added, bool Forward>
Words SearchBytes(IDatabaseContextFace* self, Words name, Words key, Words value, Words size, Words, Words) {
  return Context(self).SearchByKeyBytes(Text(name), Text(key), Bytes(value), uint32_t(size), Reading, Added, Forward)
             ? 1
             : 0;
}
// The size takes the fourth word, so the options come fifth, one place later than in
// SearchWithOptions.
template <bool Reading, uint32_t Added, bool Forward>
Words SearchBytesWithOptions(IDatabaseContextFace* self, Words name, Words key, Words value, Words size,
                             Words options, Words) {
  return Context(self).SearchByKeyBytes(Text(name), Text(key), Bytes(value), uint32_t(size), Reading,
                                        uint32_t(options) | Added, Forward)
             ? 1
             : 0;
}

// The searches of a value and the engine's own moves, by their names.
constexpr ContextOperation bSearchFirstDefault = Search<false, 0x1000, true>;
constexpr ContextOperation bSearchFirstOpt = SearchWithOptions<false, 0x1000, true>;
// The fixed lock forms carry both parts in one constant: 0x1010 is 0x1000 with 0x10 for lock mode
// 2, and 0x1008 is 0x1000 with 0x08 for lock mode 1.
constexpr ContextOperation bSearchFirstLock2 = Search<false, 0x1010, true>;
constexpr ContextOperation bSearchFirstLock1 = Search<false, 0x1008, true>;
constexpr ContextOperation bReadSearchFirstDefault = Search<true, 0x1000, true>;
constexpr ContextOperation bReadSearchFirstOpt = SearchWithOptions<true, 0x1000, true>;
constexpr ContextOperation bReadSearchFirstLock2 = Search<true, 0x1010, true>;
constexpr ContextOperation bReadSearchFirstLock1 = Search<true, 0x1008, true>;
// The forward and backward searches add nothing, so the context receives the caller's options as
// they are. The 0x1000 that the first-search forms add is set here just when the caller passes it.
constexpr ContextOperation bSearchForward = SearchWithOptions<false, 0, true>;
constexpr ContextOperation bReadSearchForward = SearchWithOptions<true, 0, true>;
constexpr ContextOperation bSearchBackward = SearchWithOptions<false, 0, false>;
constexpr ContextOperation bReadSearchBackward = SearchWithOptions<true, 0, false>;
// The two internal searches differ in direction alone. The one without a direction in its name
// searches backward, as the false in the last place shows.
constexpr ContextOperation bReadSearchInternal = SearchWithOptions<true, 0x80004000u, false>;
constexpr ContextOperation bReadSearchInternalForward = SearchWithOptions<true, 0x80004000u, true>;
// In these names D0 goes to the first record, D1 to the last, D2 to the next and D3 to the
// previous. Read passes true for Reading and Pos passes false.
constexpr ContextOperation MoveInternalD1Read = MoveInternal<kReadTypeLast, true, 0x80004000u>;
// Moves to the next or previous record add 0x80000000 alone, while those to the first or last
// record add 0x80004000. A new combination has to keep this difference.
constexpr ContextOperation MoveInternalD3Read = MoveInternal<kReadTypePrevious, true, 0x80000000u>;
constexpr ContextOperation MoveInternalD0Read = MoveInternal<kReadTypeFirst, true, 0x80004000u>;
constexpr ContextOperation MoveInternalD2Read = MoveInternal<kReadTypeNext, true, 0x80000000u>;
constexpr ContextOperation MoveInternalD3Pos = MoveInternal<kReadTypePrevious, false, 0x80000000u>;
constexpr ContextOperation MoveInternalD2Pos = MoveInternal<kReadTypeNext, false, 0x80000000u>;
constexpr ContextOperation MoveInternalD1Pos = MoveInternal<kReadTypeLast, false, 0x80004000u>;
constexpr ContextOperation MoveInternalD0Pos = MoveInternal<kReadTypeFirst, false, 0x80004000u>;

// The searches of stored bytes and the fixed-lock reads (0x10 mode 2, 0x08
// mode 1), by their names.
constexpr ContextOperation SearchBytesGeneric = SearchBytes<false, 0x1000, true>;
constexpr ContextOperation SearchBytesGenericLockMode2 = SearchBytes<false, 0x1010, true>;
constexpr ContextOperation SearchBytesGenericLockMode1 = SearchBytes<false, 0x1008, true>;
constexpr ContextOperation SearchBytesGenericWithOptions = SearchBytesWithOptions<false, 0x1000, true>;
constexpr ContextOperation ReadSearchBytesGeneric = SearchBytes<true, 0x1000, true>;
constexpr ContextOperation ReadSearchBytesGenericLockMode2 = SearchBytes<true, 0x1010, true>;
constexpr ContextOperation ReadSearchBytesGenericLockMode1 = SearchBytes<true, 0x1008, true>;
constexpr ContextOperation ReadSearchBytesGenericWithOptions = SearchBytesWithOptions<true, 0x1000, true>;
// As with the typed searches, the forward and backward forms leave the options entirely to the
// caller, lock bits included.
constexpr ContextOperation SearchBytesForward = SearchBytesWithOptions<false, 0, true>;
constexpr ContextOperation ReadSearchBytesForward = SearchBytesWithOptions<true, 0, true>;
constexpr ContextOperation SearchBytesBackward = SearchBytesWithOptions<false, 0, false>;
constexpr ContextOperation ReadSearchBytesBackward = SearchBytesWithOptions<true, 0, false>;
// The lock reads reuse the context's ordinary reads with a fixed option. Since that option names a
// lock mode, the automatic lock mode does not add its own to them.
constexpr ContextOperation ReadFirstLockMode2 = MoveWithLock<&CDatabaseContext::ReadFirst, 0x10>;
constexpr ContextOperation ReadFirstLockMode1 = MoveWithLock<&CDatabaseContext::ReadFirst, 0x08>;
constexpr ContextOperation ReadLastLockMode2 = MoveWithLock<&CDatabaseContext::ReadLast, 0x10>;
constexpr ContextOperation ReadLastLockMode1 = MoveWithLock<&CDatabaseContext::ReadLast, 0x08>;
constexpr ContextOperation ReadNextLockMode2 = MoveWithLock<&CDatabaseContext::ReadNext, 0x10>;
constexpr ContextOperation ReadNextLockMode1 = MoveWithLock<&CDatabaseContext::ReadNext, 0x08>;
constexpr ContextOperation ReadPreviousLockMode2 = MoveWithLock<&CDatabaseContext::ReadPrevious, 0x10>;
constexpr ContextOperation ReadPreviousLockMode1 = MoveWithLock<&CDatabaseContext::ReadPrevious, 0x08>;
// Reads by number use their own template because they go through the table and carry a record
// number, where the reads along a key call the member directly.
constexpr ContextOperation ReadRecordLockMode2 = ReadRecordWithLock<0x10>;
constexpr ContextOperation ReadRecordLockMode1 = ReadRecordWithLock<0x08>;

Words LockFile(IDatabaseContextFace* self, Words name, Words options, Words, Words, Words, Words) {
  return Context(self).LockFile(Text(name), uint32_t(options)) ? 1 : 0;
}
Words UnlockFile(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).UnlockFile(Text(name)) ? 1 : 0;
}
// The record number fills the second and third words, so the options are in the fourth; LockFile
// has no record and takes them in the second.
Words LockRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words options, Words, Words) {
  return Context(self).LockRecord(Text(name), RecordNumber(low, high), uint32_t(options)) ? 1 : 0;
}
Words UnlockRecord(IDatabaseContextFace* self, Words name, Words low, Words high, Words, Words, Words) {
  return Context(self).UnlockRecord(Text(name), RecordNumber(low, high)) ? 1 : 0;
}
// Serves the operations whose one argument is a file name. Position 393 reopens files through it,
// and the transaction lock and table request positions use it too.
template <bool (CDatabaseContext::*Operation)(const std::u16string&)>
Words FileCall(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return (Context(self).*Operation)(Text(name)) ? 1 : 0;
}
// The first and third words are not read: the name is in the second, the type in the fourth and
// the switch in the fifth. A nonzero switch word turns the option on.
Words SetOption(IDatabaseContextFace* self, Words, Words name, Words, Words type, Words flag, Words) {
  return Context(self).SetContextOption(Text(name), uint32_t(type), flag != 0) ? 1 : 0;
}
// The answer is 0 whatever the context does, so the caller sees a failure. The context still
// receives the address of the result, which makes this form differ from RaiseNotAvailable2.
Words RaiseNotAvailable1(IDatabaseContextFace* self, Words out, Words, Words, Words, Words, Words) {
  Context(self).GetUnavailableValue(reinterpret_cast<uint32_t*>(out));
  return 0;
}
Words RaiseNotAvailable2(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  Context(self).UnavailableOperation();
  return 0;
}
Words SetRemoteCallsEnabled(IDatabaseContextFace* self, Words out, Words enabled, Words, Words, Words, Words) {
  return Context(self).SetRemoteCallsEnabled(reinterpret_cast<uint32_t*>(out), enabled != 0) ? 1 : 0;
}
// The transaction texts and names: null when not given.
const char16_t* pOptionalText(Words text) noexcept { return reinterpret_cast<const char16_t*>(text); }
// The three texts go on as raw addresses so that the context can tell a text that was not given
// from an empty one, a difference a string made from them would lose.
Words bTransactionStart(IDatabaseContextFace* self, Words name, Words first, Words second, Words, Words, Words) {
  return Context(self).StartTransaction(pOptionalText(name), pOptionalText(first), pOptionalText(second)) ? 1 : 0;
}
Words bTransactionEnd(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).EndTransaction(pOptionalText(name)) ? 1 : 0;
}
// Cancelling takes two texts and no transaction name, unlike starting and ending, so the first
// word has another meaning here.
Words bTransactionCancel(IDatabaseContextFace* self, Words first, Words second, Words, Words, Words, Words) {
  return Context(self).CancelTransaction(pOptionalText(first), pOptionalText(second)) ? 1 : 0;
}
// The previous or resulting state goes to a signed 32-bit place, and the switch is tested as a
// whole word, so a nonzero value in its upper half also counts as on.
Words SetFileRemoteAccess(IDatabaseContextFace* self, Words out, Words name, Words remote, Words, Words, Words) {
  return Context(self).SetFileRemoteAccess(reinterpret_cast<int32_t*>(out), Text(name), remote != 0) ? 1 : 0;
}
// An item is given by its name, or by its 1-based number in place of the
// text's address.
Words nMemoQuery(IDatabaseContextFace* self, Words out, Words file, Words item, Words, Words, Words) {
  return Context(self).nMemoQuery(reinterpret_cast<uint32_t*>(out), Text(file), ItemText(item)) ? 1 : 0;
}
// The third and fourth words are addresses of two 32-bit halves to be filled. In SetMemoNumber the
// same places hold the number itself, so the two calls cannot share an argument list.
Words GetMemoNumber(IDatabaseContextFace* self, Words file, Words item, Words low, Words high, Words, Words) {
  return Context(self).GetMemoNumber(Text(file), ItemText(item), reinterpret_cast<uint32_t*>(low),
                                     reinterpret_cast<uint32_t*>(high))
             ? 1
             : 0;
}
// No frame: a failure to close answers 0, the error not recorded.
Words bForgetName(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  // The core is called directly, without the frame that would otherwise catch its exceptions. This
  // catch keeps them from passing through the table call into the caller.
  try {
    return Context(self).Core().bForgetName(Text(name)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
Words OpenConnection(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).OpenConnection(Text(name)) ? 1 : 0;
}
Words CloseConnection(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).CloseConnection(Text(name)) ? 1 : 0;
}
Words ChangeConnection(IDatabaseContextFace* self, Words names, Words connection, Words, Words, Words, Words) {
  return Context(self).ChangeConnection(Text(names), Text(connection)) ? 1 : 0;
}
// The result is an address and not a yes or no, so a null connection comes back as 0.
Words pNewConnection(IDatabaseContextFace* self, Words base, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).pNewConnection(Text(base)));
}
// This position answers through bIgnoredOperation and position 502 through bUnsupportedOperation,
// so the outcome is decided in the context and not here.
Words bRetryTest(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).bIgnoredOperation() ? 1 : 0;
}
Words bRetryTestFalse(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).bUnsupportedOperation() ? 1 : 0;
}
Words EnableAutoLock(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).EnableAutoLock() ? 1 : 0;
}
// The context stores the earlier state in out, when one is given, before it sets the new one.
// Since the state is cut to 32 bits first, a word with bits in the upper half alone switches the
// triggers off.
Words SetTriggersEnabled(IDatabaseContextFace* self, Words out, Words state, Words, Words, Words, Words) {
  return Context(self).SetTriggersEnabled(reinterpret_cast<uint32_t*>(out), uint32_t(state)) ? 1 : 0;
}
// Not the plain reverse of EnableAutoLock, which sets a flag and answers 1. Here the flag is
// cleared first and then the files are closed, so an answer of 0 can mean that closing failed
// although the automatic locking is already off.
Words DisableAutoLock(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).DisableAutoLock() ? 1 : 0;
}
Words GetRecordCount(IDatabaseContextFace* self, Words out, Words name, Words options, Words, Words, Words) {
  // Starts at -1 so that a failure before the count is known does not look like an empty file. The
  // number is delivered in both cases, so callers should go by the answer and not by the stored
  // value alone.
  int64_t count = -1;
  const bool done = Context(self).DoGetRecordCount(&count, Text(name), uint32_t(options), 0);
  PutTwoWords(out, count);
  return done ? 1 : 0;
}
// Used for the two counting positions with members of this form, GetRecordCount16 and
// GetRecordCount32. They take no options, and a count the member does not set is delivered as -1.
template <bool (CDatabaseContext::*Count)(int64_t*, const std::u16string&)>
Words RecordCountOf(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  int64_t count = -1;
  const bool done = (Context(self).*Count)(&count, Text(name));
  PutTwoWords(out, count);
  return done ? 1 : 0;
}
Words NoOperation(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  return Context(self).NoOperation(reinterpret_cast<uint32_t*>(out), Text(name)) ? 1 : 0;
}
Words GetCurrentRecord(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  // As with the counts, -1 is what the caller receives when the context fails before it sets a
  // number.
  int64_t record = -1;
  const bool done = Context(self).GetCurrentRecord(&record, Text(name));
  PutTwoWords(out, record);
  return done ? 1 : 0;
}
// The context's tests fill a bool, but the caller's place is a 32-bit word, so the flag is widened
// to 0 or 1 and not written through a cast address. A failed test that leaves the flag alone
// stores 0.
template <bool (CDatabaseContext::*Test)(bool*, const std::u16string&)>
Words StateFlag(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  bool flag = false;
  const bool done = (Context(self).*Test)(&flag, Text(name));
  if (auto* word = reinterpret_cast<uint32_t*>(out)) *word = flag ? 1 : 0;
  return done ? 1 : 0;
}
// The name comes before the result's address here, while StateFlag takes them the other way round.
// The answer says whether the test ran; whether the file exists is found in out.
Words FileExists(IDatabaseContextFace* self, Words name, Words out, Words, Words, Words, Words) {
  bool exists = false;
  const bool done = Context(self).FileExists(Text(name), &exists);
  if (auto* word = reinterpret_cast<uint32_t*>(out)) *word = exists ? 1 : 0;
  return done ? 1 : 0;
}
Words SetAlias(IDatabaseContextFace* self, Words name, Words alias, Words, Words, Words, Words) {
  return Context(self).SetAlias(Text(name), Text(alias)) ? 1 : 0;
}
Words CancelAlias(IDatabaseContextFace* self, Words alias, Words, Words, Words, Words, Words) {
  return Context(self).CancelAlias(Text(alias)) ? 1 : 0;
}
// The declarations take (name, description file, data file path, password
// [, mode]); cancelling takes the name.
Words Declare(IDatabaseContextFace* self, Words name, Words description, Words path, Words password, Words,
              Words) {
  return Context(self).DeclareFile(Text(name), Text(description), Text(path), Text(password)) ? 1 : 0;
}
Words DeclareWithStatus(IDatabaseContextFace* self, Words status, Words name, Words description, Words path,
                        Words password, Words) {
  // The text is kept in a local because its address is passed on and must last through the call.
  // Null is passed for a missing password, so the context can tell it from an empty one, as
  // Declare cannot.
  const std::u16string given = Text(password);
  return Context(self).DeclareWithStatus(reinterpret_cast<uint8_t*>(status), Text(name), Text(description),
                                         Text(path), password ? &given : nullptr)
             ? 1
             : 0;
}
// The mode follows the password in the fifth word, so the first four words are those of Declare.
Words DeclareEx(IDatabaseContextFace* self, Words name, Words description, Words path, Words password, Words mode,
                Words) {
  return Context(self).DeclareFileEx(Text(name), Text(description), Text(path), Text(password), uint32_t(mode))
             ? 1
             : 0;
}
Words ChangeName(IDatabaseContextFace* self, Words name, Words physicalName, Words, Words, Words, Words) {
  return Context(self).ChangeName(Text(name), Text(physicalName)) ? 1 : 0;
}
Words SetPhysicalName(IDatabaseContextFace* self, Words name, Words physicalName, Words, Words, Words, Words) {
  return Context(self).SetPhysicalName(Text(name), Text(physicalName)) ? 1 : 0;
}
// No frame of its own: the change of folder of its position.
Words ChangeDirectoryForward(IDatabaseContextFace* self, Words name, Words folder, Words, Words, Words, Words) {
  // The call goes through the object's table, so a replacement at kOpChangeDirectory serves this
  // position as well, and its answer is returned unchanged.
  return self->pOperations[kOpChangeDirectory](self, name, folder, 0, 0, 0, 0);
}
Words CancelDeclaration(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).CancelDeclaration(Text(name)) ? 1 : 0;
}
Words SubstituteDirectory(IDatabaseContextFace* self, Words folder, Words replacement, Words, Words, Words, Words) {
  return Context(self).SubstituteDirectory(Text(folder), Text(replacement)) ? 1 : 0;
}
Words ChangeDirectory(IDatabaseContextFace* self, Words name, Words folder, Words, Words, Words, Words) {
  return Context(self).ChangeDirectory(Text(name), Text(folder)) ? 1 : 0;
}
Words CloseFiles(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).CloseFiles(Text(name)) ? 1 : 0;
}
Words SetPassword(IDatabaseContextFace* self, Words name, Words password, Words, Words, Words, Words) {
  return Context(self).SetPassword(Text(name), Text(password)) ? 1 : 0;
}

// The item values take (file, item number, element, separator, value) and
// (out value, file, item number, element, separator).
Words SetItemValue(IDatabaseContextFace* self, Words name, Words item, Words element, Words separator, Words value,
                   Words) {
  const auto* typed = reinterpret_cast<const CTypedValue*>(value);
  // A missing value is refused before the context is called, so the answer 0 comes without a
  // recorded error. GetItemValue does the same for a missing target.
  if (!typed) return 0;
  // The item number and the element are read as signed 32-bit values, so a negative number passed
  // as a word keeps its sign.
  return Context(self).SetItemValue(Text(name), int32_t(item), int32_t(element), Text(separator), *typed) ? 1 : 0;
}
Words GetItemValue(IDatabaseContextFace* self, Words out, Words name, Words item, Words element, Words separator,
                   Words) {
  auto* typed = reinterpret_cast<CTypedValue*>(out);
  if (!typed) return 0;
  return Context(self).GetItemValue(typed, Text(name), int32_t(item), int32_t(element), Text(separator)) ? 1 : 0;
}
// The same with the value as a wide text.
Words SetItemValueText(IDatabaseContextFace* self, Words name, Words item, Words element, Words separator,
                       Words text, Words) {
  CTypedValue value;
  // A null text is stored as an empty one, so a caller cannot use null to leave the item
  // unchanged.
  value.SetString(reinterpret_cast<const char16_t*>(text) ? reinterpret_cast<const char16_t*>(text) : u"");
  // The value is a local whose address travels as a word. It stays alive until SetItemValue
  // returns, which is long enough because the call ends before the local does.
  return SetItemValue(self, name, item, element, separator, reinterpret_cast<Words>(&value), 0);
}
// The value as a new heap text in *out (null on failure), freed with
// position 10.
Words GetItemValueAsText(IDatabaseContextFace* self, Words out, Words name, Words item, Words element,
                         Words separator, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  if (!text) return 0;
  *text = nullptr;
  // The value is read in its own type and then converted in place, so numbers and other types
  // arrive as texts too.
  CTypedValue value;
  if (!GetItemValue(self, reinterpret_cast<Words>(&value), name, item, element, separator, 0)) return 0;
  CRefString converted;
  // The conversion runs after the context's call has ended and thus outside its frame. A failure
  // here gives 0 and a null text.
  if (IsFailure(nConvertValue(value, kTypeString)) || IsFailure(value.nGetRefString(&converted))) return 0;
  // A converted text without characters may have no address, so an empty literal is substituted
  // for HStrAssign.
  HStrAssign(text, converted.pszGet() ? converted.pszGet() : u"");
  return 1;
}
// The current record as a new heap text in *out (empty on failure).
Words GetRecordAsText(IDatabaseContextFace* self, Words out, Words name, Words itemSeparator,
                      Words elementSeparator, Words, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  if (!text) return 0;
  *text = nullptr;
  CTypedValue value;
  // The last argument is fixed at 1 here, while GetRecordValue leaves the same flags to its
  // caller.
  bool done = Context(self).GetRecordValue(&value, Text(name), Text(itemSeparator), Text(elementSeparator), 1);
  CRefString converted;
  // The text is fetched just when the record was read, and a failure to fetch it turns the whole
  // call into a failure.
  done = done && !IsFailure(value.nGetRefString(&converted));
  // This assignment also runs after a failure and then stores an empty text, unlike
  // GetItemValueAsText, which leaves null. The caller frees the pointer in the same way for both
  // outcomes.
  HStrAssign(text, done && converted.pszGet() ? converted.pszGet() : u"");
  return done ? 1 : 0;
}
Words GetRecordValue(IDatabaseContextFace* self, Words out, Words name, Words itemSeparator, Words elementSeparator,
                     Words flags, Words) {
  auto* typed = reinterpret_cast<CTypedValue*>(out);
  // Without a target the record is not read at all, and the 0 comes without a recorded error.
  if (!typed) return 0;
  return Context(self).GetRecordValue(typed, Text(name), Text(itemSeparator), Text(elementSeparator),
                                      uint32_t(flags))
             ? 1
             : 0;
}
// Comparing takes (file, item name, value, value compared with, out
// result).
Words CompareItemValue(IDatabaseContextFace* self, Words name, Words item, Words value, Words other, Words out,
                       Words) {
  const auto* first = reinterpret_cast<const CTypedValue*>(value);
  const auto* second = reinterpret_cast<const CTypedValue*>(other);
  // Both values are passed on by reference, so a null one has to be stopped here; out is then left
  // untouched. In the other cases 1 means that the comparison was made, and its outcome is in out.
  if (!first || !second) return 0;
  return Context(self).CompareItemValue(reinterpret_cast<int32_t*>(out), Text(name), Text(item), *first, *second)
             ? 1
             : 0;
}
// The composite key's value takes (out value, file, key name or number,
// two options the local files do not read).
Words BuildKeyValue(IDatabaseContextFace* self, Words out, Words name, Words key, Words, Words, Words) {
  auto* typed = reinterpret_cast<CTypedValue*>(out);
  if (!typed) return 0;
  // ItemText lets the key be given by number as well as by name. The last two options in the
  // argument list are dropped here, so they cannot influence the value.
  return Context(self).BuildKeyValue(typed, Text(name), ItemText(key)) ? 1 : 0;
}
// The same function under a second name: it stands at position 245, and under its own name at 404.
constexpr ContextOperation BuildKeyValueDefault = BuildKeyValue;
// The same value as a new heap block of the key's size in *out (null on
// failure), freed with position 10; (out, file, key, an option the local
// files do not read).
Words BuildKeyValueBuffer(IDatabaseContextFace* self, Words out, Words name, Words key, Words, Words, Words) {
  auto** buffer = reinterpret_cast<char**>(out);
  if (!buffer) return 0;
  *buffer = nullptr;
  CTypedValue value;
  // The value is built in a local first. If that fails, *buffer is still null and no block has
  // been reserved.
  if (!BuildKeyValue(self, reinterpret_cast<Words>(&value), name, key, 0, 0, 0)) return 0;
  const void* bytes = nullptr;
  uint32_t size = 0;
  // The size and the address must both be available before the block is reserved, so a value
  // without content leaves nothing to free.
  if (IsFailure(value.nGetContentSize(&size)) || IsFailure(value.nGetContentPtr(&bytes))) return 0;
  char* block = HStrReserveAnsi(buffer, int32_t(size));
  if (!block) return 0;
  // Copies by size and not as a text, because the bytes of a key may include zeros that would end
  // a text copy early.
  std::copy_n(static_cast<const char*>(bytes), size, block);
  return 1;
}
// The item is a name, "*" or null.
Words ResetRecord(IDatabaseContextFace* self, Words name, Words item, Words, Words, Words, Words) {
  const std::u16string named = Text(item);
  // Null is passed on when no item was given. The local string would be empty in that case, so its
  // address alone would hide the difference between a missing and an empty item.
  return Context(self).ResetRecord(Text(name), item ? &named : nullptr) ? 1 : 0;
}
// The lists are texts or null.
Words CopyRecord(IDatabaseContextFace* self, Words first, Words second, Words firstList, Words secondList,
                 Words options, Words) {
  // Both strings are made in advance so that their addresses stay good during the call. As in
  // ResetRecord, a list that was not given goes on as null and not as an empty list.
  const std::u16string to = Text(firstList), from = Text(secondList);
  return Context(self).CopyRecord(Text(first), Text(second), firstList ? &to : nullptr, secondList ? &from : nullptr,
                                  uint32_t(options))
             ? 1
             : 0;
}
// Giving an object memo its value takes (file, item, value, kind, an
// information word the local files do not keep).
Words SetBinaryMemo(IDatabaseContextFace* self, Words name, Words item, Words value, Words kind, Words, Words) {
  const auto* typed = reinterpret_cast<const CTypedValue*>(value);
  // The context takes the value by reference, so a null one is answered with 0 here. The
  // information word that follows the kind is not read.
  if (!typed) return 0;
  return Context(self).SetBinaryMemo(Text(name), Text(item), *typed, uint32_t(kind)) ? 1 : 0;
}
// Reading a memo takes (file, item, record low, high, out value).
Words ReadMemo(IDatabaseContextFace* self, Words name, Words item, Words low, Words high, Words out, Words) {
  // The target is not tested here because the context does it: a null target answers 0 after the
  // record number has been checked. The item goes through Text, so this position does not take an
  // item number.
  return Context(self).ReadMemo(Text(name), Text(item), RecordNumber(low, high), reinterpret_cast<CTypedValue*>(out))
             ? 1
             : 0;
}
Words IsItemOfFile(IDatabaseContextFace* self, Words file, Words item, Words, Words, Words, Words) {
  return Context(self).bIsItemOfFile(Text(file), Text(item)) ? 1 : 0;
}
Words ClassifyName(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  // The class comes back as the context's own number, not reduced to 1 or 0.
  return Words(Context(self).nClassifyName(Text(name)));
}
// The switch of the directories' management: (out previous, switch, two
// texts the local context does not send anywhere).
Words SetFolderRegisterMode(IDatabaseContextFace* self, Words out, Words mode, Words, Words, Words, Words) {
  // The previous switch goes to out, and the two texts that follow in the argument list are
  // dropped.
  return Context(self).ManageDirectories(reinterpret_cast<uint32_t*>(out), uint32_t(mode)) ? 1 : 0;
}
Words SetReopenOnCheck(IDatabaseContextFace* self, Words reopen, Words, Words, Words, Words, Words) {
  Context(self).SetReopenOnCheck(reopen != 0);
  return reinterpret_cast<Words>(self);
}
Words GetItem(IDatabaseContextFace* self, Words file, Words item, Words out, Words, Words, Words) {
  // The answer is the context's own result and not a 1 or 0, and the item itself is delivered
  // through out. Callers must therefore not test it as they test the neighbouring operations.
  return Context(self).nGetItem(Text(file), Text(item), reinterpret_cast<IDatabaseItemFace**>(out));
}

// These positions answer with their first word. If a position is also given an operation in kBuilt
// or by an Install function, that operation wins, because this list is applied before both.
constexpr uint16_t kReservedPositions[] = {
    3, 4, 5, 7, 8, 11, 33, 55, 69, 70, 72, 136, 137, 138, 139, 148, 149, 154, 155, 156, 157, 158, 159, 160, 161,
    162, 179, 195, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 212, 217, 223, 232, 233, 240, 242, 244,
    314, 315, 316, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339,
    340, 341, 344, 345, 346, 352, 353, 368, 370, 371, 373, 374, 378, 379, 386, 387, 388, 392, 470, 500, 570, 571,
    572, 573, 574, 575, 576, 577, 578, 584, 585, 587, 588, 589, 590, 592, 593, 594, 595, 596, 597, 598, 599, 617,
    622};

// Pairs a position with its function, so the list below can name just the positions that have one
// and leave the rest to the default.
struct Built {
  uint16_t position;
  ContextOperation operation;
};
// The order of the entries carries no meaning, since each one is stored by its position; just for
// a repeated position would the later entry win. A position must lie below kContextOperationCount,
// and its function must read the words in the order that callers of that position pass them.
constexpr Built kBuilt[] = {
    {0, nGetInterfaceVersion},
    {1, nGetOldestCompatibleVersion},
    {2, nGetComponentNumber},
    {6, ReleaseNoCaller},
    {9, GetCurrentSourceName},
    {16, AddRecord},
    {10, FreeHeapText},
    {19, CancelDeclaration},
    {20, CancelSearch},
    {25, ChangeKey},
    {13, GetMemoNumber},
    {14, bHasError},
    {17, SetAlias},
    {18, CancelAlias},
    {21, SetBinaryMemo},
    {22, MoveBy<&CDatabaseContext::ReadNextBy>},
    {23, LockFile},
    {24, LockRecord},
    {26, ChangeName},
    {27, ChangeDirectory},
    {30, CopyRecord},
    {31, bCreateFile},
    {32, bCreateIfAbsent},
    {35, Declare},
    {37, UnlockFile},
    {38, UnlockRecord},
    {39, MoveAlongKey<&CDatabaseContext::Last>},
    {42, WriteRecord},
    {45, StateFlag<&CDatabaseContext::bIsOut>},
    {46, nNavigateError},
    {47, bTestLockError2},
    {48, bTestError70010b},
    {49, GetErrorInfo},
    {50, bTestIntegrityError},
    {51, bTestPasswordError},
    {57, CloseFiles},
    {58, CloseAll},
    {61, FileExists},
    {68, SetFolderRegisterMode},
    {73, nMemoQuery},
    {77, FreeCrossed},
    {89, ReadRecord},
    {90, MoveAlongKey<&CDatabaseContext::ReadLast>},
    {91, MoveAlongKey<&CDatabaseContext::ReadPrevious>},
    {92, MoveAlongKey<&CDatabaseContext::ReadFirst>},
    {93, ReadSearchBytesBackward},
    {94, ReadSearchBytesForward},
    {95, MoveAlongKey<&CDatabaseContext::ReadNext>},
    {96, SetFileMode},
    {97, ModifyRecord},
    {98, GetRecordCount},
    {99, GetCurrentRecord},
    {101, OpenFile},
    {102, OpenAnalysis},
    {103, SetPassword},
    {107, MoveAlongKey<&CDatabaseContext::Previous>},
    {108, MoveAlongKey<&CDatabaseContext::First>},
    {109, CrossRecord},
    {110, ResetRecord},
    {111, SearchBytesBackward},
    {112, SearchBytesForward},
    {113, MoveBy<&CDatabaseContext::ReadPreviousBy>},
    {114, GetRecordAsText},
    {115, GetItemValueAsText},
    {126, SubstituteDirectory},
    {127, MoveAlongKey<&CDatabaseContext::Next>},
    {128, DeleteRecord},
    {130, StateFlag<&CDatabaseContext::bIsFound>},
    {133, SetItemValueText},
    {kOpGetRecordCount16, RecordCountOf<&CDatabaseContext::GetRecordCount16>},
    {kOpGetRecordCount32, RecordCountOf<&CDatabaseContext::GetRecordCount32>},
    {142, bTestLockError},
    {143, bTestError70010},
    {151, AddRef},
    {152, SetPhysicalName},
    {153, ChangeDirectoryForward},
    {163, ReadRecordLockMode2},
    {164, ReadLastLockMode2},
    {165, ReadLastLockMode1},
    {166, ReadPreviousLockMode2},
    {167, ReadPreviousLockMode1},
    {168, ReadFirstLockMode2},
    {169, ReadFirstLockMode1},
    {170, ReadSearchBytesGeneric},
    {171, ReadSearchBytesGenericLockMode2},
    {172, ReadSearchBytesGenericLockMode1},
    {173, ReadRecordLockMode1},
    {174, ReadNextLockMode2},
    {175, ReadNextLockMode1},
    {176, SearchBytesGeneric},
    {177, SearchBytesGenericLockMode2},
    {178, SearchBytesGenericLockMode1},
    {182, SetRemoteCallsEnabled},
    {kOpFreeTransactionLocks, FileCall<&CDatabaseContext::FreeTransactionLocks>},
    {kOpTransactionStart, bTransactionStart},
    {kOpTransactionEnd, bTransactionEnd},
    {kOpTransactionCancel, bTransactionCancel},
    {188, FileCall<&CDatabaseContext::TableRequest1096>},
    {189, FileCall<&CDatabaseContext::TableRequest1097>},
    {kOpEnableAutoLock, EnableAutoLock},
    {kOpDisableAutoLock, DisableAutoLock},
    {193, DeclareWithStatus},
    {kOpSetTriggersEnabled, SetTriggersEnabled},
    {kOpNoOperation, NoOperation},
    {kOpCreateIfAbsentEx, bCreateIfAbsentEx},
    {kOpDeleteRecordEx, DeleteRecordWithOptions},
    {213, OpenConnection},
    {214, CloseConnection},
    {215, ChangeConnection},
    {226, ReturnsOne},
    {227, ReadSearchBytesGenericWithOptions},
    {228, SearchBytesGenericWithOptions},
    {218, bCopyToNewFile},
    {kOpOpenAnalysisOnServer, OpenAnalysisOnServer},
    {234, ReturnsOne},
    {237, ReleaseNoCaller2},
    {245, BuildKeyValueDefault},
    {249, bReadSearchBackward},
    {250, bReadSearchForward},
    {251, bSearchBackward},
    {252, bSearchForward},
    {255, SetItemValue},
    {256, GetItemValue},
    {265, pGetLastError},
    {kOpSaveErrorState, SaveErrorState},
    {kOpRestoreErrorState, RestoreErrorState},
    {kOpFreeErrorState, FreeErrorState},
    {275, bForgetName},
    {279, bRetryTest},
    {281, BeginHandlerCall},
    {282, EndHandlerCall},
    {289, IsItemOfFile},
    {290, ClassifyName},
    {294, MarkErrorsTested},
    {296, SetVMLink},
    {297, bCreateFileEx},
    {308, bSearchFirstDefault},
    {309, bReadSearchFirstDefault},
    {312, bReadSearchFirstLock2},
    {313, bReadSearchFirstLock1},
    {317, bSearchFirstLock2},
    {318, bSearchFirstLock1},
    {357, bReadSearchInternal},
    {358, bReadSearchInternalForward},
    {359, MoveInternalD1Read},
    {360, MoveInternalD3Read},
    {361, MoveInternalD0Read},
    {362, MoveInternalD2Read},
    {363, MoveInternalD3Pos},
    {364, MoveInternalD2Pos},
    {365, MoveInternalD1Pos},
    {366, MoveInternalD0Pos},
    {367, ReturnsOne},
    {369, ChangeKeyInternal},
    {376, bReadSearchFirstOpt},
    {377, bSearchFirstOpt},
    {383, pGetExecContext},
    {393, FileCall<&CDatabaseContext::ReopenFiles>},
    {394, SetFileRemoteAccess},
    {396, SetOption},
    {397, pGetCore},
    {438, SetAnalysisDirect},
    {441, OpenAnalysisEx},
    {451, nGetContextNumber},
    {460, pNewConnection},
    {462, ReadMemo},
    {465, ReturnsOne},
    {481, DeclareEx},
    {502, bRetryTestFalse},
    {505, CompareItemValue},
    {515, GetRecordValue},
    {521, IsDirectAccess},
    {527, RaiseNotAvailable1},
    {528, RaiseNotAvailable2},
    {545, bHandlerAllowsFile},
    {562, Release},
    {564, SetAttachedObject},
    {565, pGetAttachedObject},
    {568, pGetVMLink},
    {600, bCreateFileUnchecked},
    {602, SetReopenOnCheck},
    {618, GetItem},
    {401, Skip},
    {404, BuildKeyValue},
    {29, BuildKeyValueBuffer},
    {kOpSaveRecord, SaveRecord},
    {642, ReturnsZero},
};

// Fills the table in layers, a later one replacing an earlier one: first NotBuilt everywhere, then
// the reserved positions, then kBuilt, and last the Install functions. An operation added to
// kBuilt therefore has no effect if an Install function sets the same position.
std::array<ContextOperation, kContextOperationCount> BuildTable() noexcept {
  std::array<ContextOperation, kContextOperationCount> table{};
  // No entry may stay null, since callers jump through the table without a test. A position that
  // no later layer sets fails with a recorded error instead.
  table.fill(NotBuilt);
  for (uint16_t position : kReservedPositions) table[position] = Reserved;
  // The index is not checked, so a position at or beyond kContextOperationCount would write
  // outside the array.
  for (const Built& built : kBuilt) table[built.position] = built.operation;
  // The Install functions receive the address of a local array that is returned by value
  // afterwards. They may write their entries through it but must not keep the address.
  InstallFilterOperations(table.data());
  InstallBookmarkOperations(table.data());
  InstallRecordVariableOperations(table.data());
  InstallListOperations(table.data());
  InstallServiceOperations(table.data());
  InstallConnectionOperations(table.data());
  InstallOptionOperations(table.data());
  InstallViewOperations(table.data());
  InstallPropertyOperations(table.data());
  // Puts in the seven-argument memo adapters of the neighbouring file; the positions set in
  // kBuilt, such as those of SetBinaryMemo and ReadMemo, come from this file.
  InstallMemoOperations(table.data());
  InstallTriggerOperations(table.data());
  InstallDescriptionOperations(table.data());
  InstallAutoIdOperations(table.data());
  InstallFileSizeOperations(table.data());
  InstallAliasCopyOperations(table.data());
  InstallDefaultsOperations(table.data());
  InstallSettingTextOperations(table.data());
  InstallStructureOperations(table.data());
  InstallQueryOperations(table.data());
  InstallSourceRequestOperations(table.data());
  return table;
}

}  // namespace

const ContextOperation* ContextOperations() noexcept {
  // Built at the first call and kept until the program ends; the language lets one thread build it
  // while others wait. Later calls get the same address, so contexts can share it, and the const
  // means that a different entry needs a table of its own.
  static const std::array<ContextOperation, kContextOperationCount> table = BuildTable();
  return table.data();
}
