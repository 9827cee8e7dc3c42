/*
 * Carries out the archive functions in the form where the archive is given by name, as argument 0.
 * Each handler wraps the machine's call in a NameFormCall, reads its arguments, refuses an
 * unsuitable path where one is checked, and runs one manager method through nWithManager. The
 * resulting code goes to the call's error and, for most handlers, is also the result. A refused
 * path has already had its result handed back, so the handler must return at once. Template
 * parameters tell which optional arguments the overload has, and the defaults fill in for the
 * others.
 */
#include "archives/language/NameFormHandlers.h"

#include "archives/callbacks/LanguageCallbacks.h"
#include "archives/language/CallDefaults.h"
#include "archives/language/NameFormCall.h"

namespace archives {

namespace {

// A mode given as text: "0", "1" or "2" stands for that mode; any other
// text must be an absolute path, selects mode 18 and is the base folder.
// False after refusing the text.
bool bReadModeText(const NameFormCall& c, uint32_t i, uint32_t* mode, std::u16string* baseFolder) {
  // For example, "1" gives mode 1 and leaves the base folder as the caller set it, while "5" fails
  // the digit test and goes on to the path check.
  const std::u16string text = c.Text(i);
  if (bModeDigit(text, mode)) return true;
  // The refusal has already set the error and the result 1, so the caller only has to return.
  if (!c.bPathAccepted(text)) return false;
  *mode = kBaseFolderMode;
  *baseFolder = text;
  // Only this way out sets the base folder; with a digit the callers pass on the empty text they
  // started with.
  return true;
}

// Does the work shared by the number and text forms of the mode. It does not check the path, so
// both callers do that first.
void AddFile(const NameFormCall& c, uint32_t mode, const std::u16string& baseFolder) {
  const std::u16string file = c.Text(1);
  const uint32_t window = nProgressWindowOf(c.Context());
  // nWithManager releases the manager before ReturnCode reports the code. The work runs inside
  // that call, which is why capturing locals by reference is enough.
  c.ReturnCode(nWithManager(
      [&](CArchiveManager& m) { return m.nAddFile(c.Text(0), file, mode, window, true, baseFolder, 0); }));
}

// Adds the folder's files that the procedure named, if any, keeps.
void AddFolder(const NameFormCall& c, bool recursive, uint32_t mode, const std::u16string& baseFolder,
               const char16_t* filterName) {
  // The folder is taken as already accepted; both callers check it before coming here.
  const std::u16string folder = c.Text(1);
  // A null name means that the overload has no procedure argument. A procedure argument that is
  // missing reads as an empty text, not as null, and still comes here as a name.
  const FileFilter keep = FilterNamed(c.Context(), filterName, c.Error());
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager(
      [&](CArchiveManager& m) { return m.nAddFolder(c.Text(0), folder, recursive, mode, window, baseFolder, keep); }));
}

// Extracts every file with the options and the error procedure named, if any.
void ExtractAll(const NameFormCall& c, uint32_t options, const char16_t* procedureName) {
  // The target is checked before a procedure is bound or the manager is asked for, so a refused
  // target has no other effect.
  const std::u16string target = c.Text(1);
  if (!c.bPathAccepted(target)) return;
  // The binding is declared outside the work so that it lives through the whole extraction, during
  // which the error procedure made from it may be called. Without a procedure name it stays in its
  // initial state.
  ProcedureBinding binding;
  if (procedureName) bBindProcedure(c.Context(), procedureName, c.Error(), &binding);
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager([&](CArchiveManager& m) {
    // The target is argument 1; the archive name is read only here, once the manager exists.
    return m.nExtractAll(c.Text(0), target, options, DefaultDiskPrompt, ErrorProcedureOf(binding), window);
  }));
}

}  // namespace

// Count is the number of arguments in the signature, the archive name included, so the optional
// one at index 2 exists only when Count is above 2.
template <uint32_t Count>
void CreateHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string path = c.Text(1);
  if (!c.bPathAccepted(path)) return;
  // The test keeps the two-argument form from reading past the end of its argument block.
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : 0;
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nCreate(c.Text(0), path, options); }));
}
// The template bodies are visible only in this file while the function table takes their
// addresses, so each count used there needs an instantiation here or the program does not link.
template void CreateHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void CreateHandler<3>(CElementCallRecord*, CComponentBase*, void**);

// An overload without options uses 3. If the options are declared but their pointer is missing,
// Int gives 0 instead, so the two cases differ.
template <uint32_t Count>
void OpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string path = c.Text(1);
  if (!c.bPathAccepted(path)) return;
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : kOpenDefaultOptions;
  // The manager also receives the address of the call record as a number, as it does for splitting
  // and merging.
  c.ReturnCode(
      nWithManager([&](CArchiveManager& m) { return m.nOpen(c.CallValue(), c.Text(0), path, options); }));
}
template void OpenHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void OpenHandler<3>(CElementCallRecord*, CComponentBase*, void**);

// An unknown name is not tested for here; whatever code nClose gives becomes the result.
void CloseHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nClose(c.Text(0)); }));
}

// The result is the count, so a failure shows only in the error: the result is then 0.
void FileCountHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  uint32_t count = 0;
  const int32_t code = nWithManager([&](CArchiveManager& m) {
    // Without this test a count of 0 would not tell an unknown name from an archive with no files.
    if (!m.bExists(c.Text(0))) return kManagerNotOpen;
    count = m.nGetFileCount(c.Text(0));
    return 0;
  });
  // The returned code is dropped on purpose, because the count takes the place of the result.
  nReportArchiveError(c.Error(), code);
  c.ReturnInt(int32_t(count));
}

// Uses the manager directly because there is no code to report: without a manager the answer is
// simply false and the error is left alone.
void IsOpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  c.ReturnBoolean(manager && manager->bExists(c.Text(0)));
}

// Hands back a text in every case; on failure it is empty and the code is in the error.
void NameListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  std::u16string list;
  const int32_t code = nWithManager([&](CArchiveManager& m) { return m.nGetNameList(c.Text(0), &list); });
  // Drops names gathered before a failure, so that a partial list is not taken for a whole one.
  if (code != 0) list.clear();
  nReportArchiveError(c.Error(), code);
  c.ReturnText(list);
}

// The parameters are argument positions, with 0 for an argument the overload does not have.
// Position 0 is free for this because it always holds the archive name. For example, <3, 4> reads
// the options at 3 and the procedure at 4.
template <uint32_t OptionsAt, uint32_t ProcedureAt>
void ExtractAllHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ExtractAll(c, OptionsAt ? uint32_t(c.Int(OptionsAt)) : 0, ProcedureAt ? c.TextPointer(ProcedureAt) : nullptr);
}
template void ExtractAllHandler<0, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<2, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<3, 0>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractAllHandler<3, 4>(CElementCallRecord*, CComponentBase*, void**);

// Argument 1 names a file of the archive, so it goes to the manager without the absolute path
// check.
void DeleteHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDelete(c.Text(0), c.Text(1)); }));
}

// The number is passed as given, without moving its base. A negative one turns into a large
// unsigned value: -1 becomes 4294967295.
void DeleteAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDeleteAt(c.Text(0), uint32_t(c.Int(1))); }));
}

// Without a mode argument the mode is 2. The base folder is empty here, since only a mode given as
// text can supply one.
template <uint32_t Count>
void AddFileHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  if (!c.bPathAccepted(c.Text(1))) return;
  AddFile(c, Count > 2 ? uint32_t(c.Int(2)) : kDefaultPathMode, u"");
}
template void AddFileHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void AddFileHandler<3>(CElementCallRecord*, CComponentBase*, void**);

// Takes the mode as text at index 2, where the other form has a number.
void AddFileModeTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  uint32_t mode = 0;
  std::u16string baseFolder;
  // The mode text is checked first and the path only if it passes, so a call with both wrong
  // reports the mode text and hands back one result.
  if (!bReadModeText(c, 2, &mode, &baseFolder) || !c.bPathAccepted(c.Text(1))) return;
  AddFile(c, mode, baseFolder);
}

// Adds the content of a value instead of a file on disk; argument 3 is handed over with the bytes.
void AddValueHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  constexpr int32_t kContentKind = 32;
  constexpr int32_t kValueRefused = 111;
  const NameFormCall c(call, library, arguments);
  auto* value = arguments ? static_cast<CTypedValue*>(arguments[1]) : nullptr;
  // Only kind 32 is taken. Another kind, or a missing value, ends with code 111 before the manager
  // is asked for.
  if (c.Int(2) != kContentKind || !value) return c.ReturnCode(kValueRefused);
  uint32_t size = 0;
  const void* bytes = nullptr;
  std::string buffer;
  // Both reads signal success with 0. When one fails or the size is 0, the buffer stays empty and
  // the call goes on with it. The size is passed along, so zero bytes inside the content are kept.
  if (value->nGetContentSize(&size) == 0 && size && value->nGetContentPtr(&bytes) == 0 && bytes)
    buffer.assign(static_cast<const char*>(bytes), size);
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(
      nWithManager([&](CArchiveManager& m) { return m.nAddBuffer(c.Text(0), buffer, window, true, c.Text(3)); }));
}

// Argument 1 goes to the manager as one text and without a path check. Left out, the options are
// 15.
template <uint32_t Count>
void AddListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : kListDefaultOptions;
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nAddList(c.Text(0), c.Text(1), window, options); }));
}
template void AddListHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void AddListHandler<3>(CElementCallRecord*, CComponentBase*, void**);

// The optional arguments follow one another: recursion at 2, mode at 3, filter procedure at 4.
// Each count adds one to the previous form.
template <uint32_t Count>
void AddFolderHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  if (!c.bPathAccepted(c.Text(1))) return;
  // Left out, recursion is on. When given, only the word 1 turns it on, so a missing pointer,
  // which reads as 0, turns it off.
  AddFolder(c, Count > 2 ? c.Int(2) == 1 : true, Count > 3 ? uint32_t(c.Int(3)) : kDefaultPathMode, u"",
            Count > 4 ? c.TextPointer(4) : nullptr);
}
template void AddFolderHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void AddFolderHandler<3>(CElementCallRecord*, CComponentBase*, void**);
template void AddFolderHandler<4>(CElementCallRecord*, CComponentBase*, void**);
template void AddFolderHandler<5>(CElementCallRecord*, CComponentBase*, void**);

// The mode text stands at index 3, so recursion at 2 is part of both forms and has no default
// here. Only the filter is optional.
template <uint32_t Count>
void AddFolderModeTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  uint32_t mode = 0;
  std::u16string baseFolder;
  if (!bReadModeText(c, 3, &mode, &baseFolder) || !c.bPathAccepted(c.Text(1))) return;
  AddFolder(c, c.Int(2) == 1, mode, baseFolder, Count > 4 ? c.TextPointer(4) : nullptr);
}
template void AddFolderModeTextHandler<4>(CElementCallRecord*, CComponentBase*, void**);
template void AddFolderModeTextHandler<5>(CElementCallRecord*, CComponentBase*, void**);

// The machine picks this handler when argument 1 is a number and RenameHandler when it is a text.
void RenameAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(
      nWithManager([&](CArchiveManager& m) { return m.nRenameAt(c.Text(0), uint32_t(c.Int(1)), c.Text(2)); }));
}

// Both names go on in the order of the call and without a path check.
void RenameHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nRename(c.Text(0), c.Text(1), c.Text(2)); }));
}

// A missing password argument reads as an empty text and is passed on as such.
void PasswordHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nSetPassword(c.Text(0), c.Text(1)); }));
}

// Extracts the files of argument 1 with no target argument; the optional ones are the mode at 2
// and the error procedure at 3.
template <uint32_t Count>
void ExtractListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  // The default here is 2, while ExtractListIntoHandler falls back to 0.
  const uint32_t mode = Count > 2 ? uint32_t(c.Int(2)) : kDefaultPathMode;
  ProcedureBinding binding;
  if (Count > 3) bBindProcedure(c.Context(), c.TextPointer(3), c.Error(), &binding);
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager([&](CArchiveManager& m) {
    return m.nExtractList(c.Text(0), c.Text(1), mode, DefaultDiskPrompt, window, ErrorProcedureOf(binding));
  }));
}
template void ExtractListHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractListHandler<3>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractListHandler<4>(CElementCallRecord*, CComponentBase*, void**);

// With one more text in the call, the options move to 3 and the procedure to 4, one place later
// than in ExtractListHandler.
template <uint32_t Count>
void ExtractListIntoHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const uint32_t options = Count > 3 ? uint32_t(c.Int(3)) : 0;
  ProcedureBinding binding;
  if (Count > 4) bBindProcedure(c.Context(), c.TextPointer(4), c.Error(), &binding);
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnCode(nWithManager([&](CArchiveManager& m) {
    // The manager takes the two texts in the reverse of the call's order, argument 2 before
    // argument 1. Putting them in call order would compile just as well and swap their roles.
    return m.nExtractListInto(c.Text(0), c.Text(2), c.Text(1), options, DefaultDiskPrompt, window,
                              ErrorProcedureOf(binding));
  }));
}
template void ExtractListIntoHandler<3>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractListIntoHandler<4>(CElementCallRecord*, CComponentBase*, void**);
template void ExtractListIntoHandler<5>(CElementCallRecord*, CComponentBase*, void**);

void SelfExtractingHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  // An unknown archive is reported before the path is looked at, so it wins when both are wrong.
  // Without a manager this test is skipped, and an accepted path then leads to the same code from
  // nWithManager.
  if (manager && !manager->bExists(c.Text(0))) return c.ReturnCode(kManagerNotOpen);
  if (!c.bPathAccepted(c.Text(1))) return;
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nMakeSelfExtracting(c.Text(0)); }));
}

// The function is declared with result type 31, so its code must come back inside a typed value
// and not as a plain integer as ReturnCode would do.
void ExtractOneHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string target = c.Text(2);
  if (bIsNotAbsolutePath(target)) {
    // Called for its error message. It also hands back a plain 1, which the typed 1 on the next
    // line follows at the same stack position.
    c.bPathAccepted(target);
    return c.ReturnTypedInt(1);
  }
  const uint32_t window = nProgressWindowOf(c.Context());
  // nReportArchiveError sets the error and returns the code, which is then wrapped; a success
  // hands back a typed 0.
  c.ReturnTypedInt(nReportArchiveError(c.Error(), nWithManager([&](CArchiveManager& m) {
    return m.nExtractTo(c.Text(0), c.Text(1), target, 0, DefaultDiskPrompt, window, 0, c.Context());
  })));
}

// Follows the same steps as ExtractOneHandler, but finds the file by its number and does not pass
// the context to the manager.
void ExtractOneAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string target = c.Text(2);
  if (bIsNotAbsolutePath(target)) {
    c.bPathAccepted(target);
    return c.ReturnTypedInt(1);
  }
  const uint32_t window = nProgressWindowOf(c.Context());
  c.ReturnTypedInt(nReportArchiveError(c.Error(), nWithManager([&](CArchiveManager& m) {
    return m.nExtractAt(c.Text(0), uint32_t(c.Int(1)), target, 0, DefaultDiskPrompt, window, 0);
  })));
}

// The parameters are the positions of the volume size, the flag and the reserve, with 0 for one
// the overload does not have: <2, 3, 0> has a size and a flag.
template <uint32_t SizeAt, uint32_t FlagAt, uint32_t ReserveAt>
void SplitHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string target = c.Text(1);
  if (!c.bPathAccepted(target)) return;
  // The size is a 64-bit argument and has to be read with Int64, since Int would take only its
  // first 32 bits. Left out, it is 1457660.
  const uint64_t size = SizeAt ? c.Int64(SizeAt) : kCallVolumeSize;
  // Any nonzero word sets this flag, unlike recursion in AddFolderHandler, which needs exactly 1.
  const bool closeFlag = FlagAt ? c.Int(FlagAt) != 0 : false;
  // The step through uint32_t stops the sign from spreading: -1 becomes 4294967295 and not the
  // largest 64-bit value.
  const uint64_t reserve = ReserveAt ? uint64_t(uint32_t(c.Int(ReserveAt))) : 0;
  c.ReturnCode(nWithManager([&](CArchiveManager& m) {
    return m.nSplit(c.CallValue(), c.Text(0), target, size, DefaultDiskPrompt, closeFlag, reserve, c.Error());
  }));
}
template void SplitHandler<0, 0, 0>(CElementCallRecord*, CComponentBase*, void**);
template void SplitHandler<2, 0, 0>(CElementCallRecord*, CComponentBase*, void**);
template void SplitHandler<2, 3, 0>(CElementCallRecord*, CComponentBase*, void**);
template void SplitHandler<2, 3, 4>(CElementCallRecord*, CComponentBase*, void**);

// The target is checked before the manager is asked for, so a refused one leaves the archive
// untouched.
void MergeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const std::u16string target = c.Text(1);
  if (!c.bPathAccepted(target)) return;
  c.ReturnCode(
      nWithManager([&](CArchiveManager& m) { return m.nMerge(c.CallValue(), c.Text(0), target, DefaultDiskPrompt); }));
}

// Argument 1 is passed on as one text; taking it apart is left to the manager.
void DeleteListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDeleteList(c.Text(0), c.Text(1)); }));
}

void DeleteAllHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nDeleteAll(c.Text(0)); }));
}

// The level keeps its sign and is not limited here; the code from nSetLevel is the result.
void LevelHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  c.ReturnCode(nWithManager([&](CArchiveManager& m) { return m.nSetLevel(c.Text(0), c.Int(1)); }));
}

}  // namespace archives
