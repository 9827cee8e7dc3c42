#include "archives/language/ObjectFormHandlers.h"

#include "archives/callbacks/LanguageCallbacks.h"
#include "archives/language/CallDefaults.h"
#include "archives/objects/Archive.h"
#include "common/values/CTypedValue.h"

namespace archives {

namespace {

constexpr int32_t kContentKind = 32;
constexpr int32_t kValueRefused = 111;

// The code of the work on the call's variable; 105 when there is none.
template <class Work>
int32_t nOn(const ObjectFormCall& c, Work&& work) {
  CArchiveVariable* variable = c.Variable();
  return variable ? work(*variable) : kVariableNoArchive;
}

// A mode text: a digit stands for its mode, any other text is the base
// folder of mode 18 (the variable checks it as a path).
void ReadModeText(const ObjectFormCall& c, uint32_t i, uint32_t* mode, std::u16string* baseFolder) {
  const std::u16string text = c.Text(i);
  if (bModeDigit(text, mode)) return;
  *mode = kBaseFolderMode;
  *baseFolder = text;
}

// The procedure the program names, bound for the call (none: empty).
ProcedureBinding Bound(const ObjectFormCall& c, const char16_t* name) {
  ProcedureBinding binding;
  if (name) bBindProcedure(c.Context(), name, c.Error(), &binding);
  return binding;
}

bool AddFolder(const ObjectFormCall& c, bool recursive, uint32_t mode, const std::u16string& baseFolder,
               const char16_t* filterName) {
  const FileFilter keep = FilterNamed(c.Context(), filterName, c.Error());
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(
      nOn(c, [&](CArchiveVariable& v) { return v.nAddFolder(c.Text(0), recursive, mode, window, baseFolder, keep); }));
}

}  // namespace

template <uint32_t Count>
bool ObjectAddFile(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t mode = Count > 1 ? uint32_t(c.Int(1)) : kDefaultPathMode;
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nAddFile(c.Text(0), mode, window); }));
}
template bool ObjectAddFile<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddFile<2>(void*, void**, SAccessRecord*, CXError*);

bool ObjectAddFileModeText(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  uint32_t mode = 0;
  std::u16string baseFolder;
  ReadModeText(c, 1, &mode, &baseFolder);
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nAddFile(c.Text(0), mode, window, baseFolder); }));
}

bool ObjectAddValue(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  CTypedValue* value = c.Typed(0);
  if (c.Int(1) != kContentKind || !value) return c.ReturnCode(kValueRefused);
  uint32_t size = 0;
  const void* bytes = nullptr;
  std::string buffer;
  if (value->nGetContentSize(&size) == 0 && size && value->nGetContentPtr(&bytes) == 0 && bytes)
    buffer.assign(static_cast<const char*>(bytes), size);
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nAddBuffer(buffer, c.Text(2), window); }));
}

bool ObjectAddArchivedFile(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  void* value = c.Pointer(0);
  if (!value) return c.ReturnCode(kValueRefused);
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) {
    return v.nAddArchivedFile(CArchivedFileObject::pFrom(value)->Value(), window);
  }));
}

template <uint32_t Count>
bool ObjectAddList(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t options = Count > 1 ? uint32_t(c.Int(1)) : kListDefaultOptions;
  const uint32_t window = nProgressWindowOf(c.Context());
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nAddList(c.Text(0), window, options); }));
}
template bool ObjectAddList<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddList<2>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectAddFolder(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return AddFolder(c, Count > 1 ? c.Int(1) == 1 : true, Count > 2 ? uint32_t(c.Int(2)) : kDefaultPathMode, u"",
                   Count > 3 ? c.TextPointer(3) : nullptr);
}
template bool ObjectAddFolder<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddFolder<2>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddFolder<3>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddFolder<4>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectAddFolderModeText(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  uint32_t mode = 0;
  std::u16string baseFolder;
  ReadModeText(c, 2, &mode, &baseFolder);
  return AddFolder(c, c.Int(1) == 1, mode, baseFolder, Count > 3 ? c.TextPointer(3) : nullptr);
}
template bool ObjectAddFolderModeText<3>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectAddFolderModeText<4>(void*, void**, SAccessRecord*, CXError*);

bool ObjectRenameAt(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nRenameAt(uint32_t(c.Int(0)), c.Text(1)); }));
}

bool ObjectRename(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nRename(c.Text(0), c.Text(1)); }));
}

// Without archive the value is the code 105; a start below 1 gives -1.
template <uint32_t Count>
bool ObjectFind(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const bool exact = Count > 1 ? c.Int(1) == 1 : true;
  const int32_t start = Count > 2 ? c.Int(2) : 1;
  int32_t index = -1;
  const int32_t code = nOn(c, [&](CArchiveVariable& v) {
    if (!v.pArchive()) return kVariableNoArchive;
    return start < 1 ? int32_t(kArchiveNotFound) : v.nFind(c.Text(0), exact, uint32_t(start), &index);
  });
  c.Report(code);
  return c.ReturnInt(code == kVariableNoArchive ? code : code == 0 ? index : -1);
}
template bool ObjectFind<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectFind<2>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectFind<3>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectCreate(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t options = Count > 1 ? uint32_t(c.Int(1)) : 0;
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nCreate(c.Text(0), options); }));
}
template bool ObjectCreate<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectCreate<2>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectOpen(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t options = Count > 1 ? uint32_t(c.Int(1)) : kOpenDefaultOptions;
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nOpen(c.Text(0), options); }));
}
template bool ObjectOpen<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectOpen<2>(void*, void**, SAccessRecord*, CXError*);

bool ObjectSelfExtracting(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nMakeSelfExtracting(c.Text(0)); }));
}

bool ObjectExtractAllHere(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nExtractAllHere(0, {}); }));
}

template <uint32_t Count>
bool ObjectExtractAll(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t options = Count > 1 ? uint32_t(c.Int(1)) : 0;
  const ProcedureBinding binding = Bound(c, Count > 2 ? c.TextPointer(2) : nullptr);
  return c.ReturnCode(
      nOn(c, [&](CArchiveVariable& v) { return v.nExtractAll(c.Text(0), options, ErrorProcedureOf(binding)); }));
}
template bool ObjectExtractAll<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractAll<2>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractAll<3>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectExtractListInto(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t options = Count > 2 ? uint32_t(c.Int(2)) : 0;
  const ProcedureBinding binding = Bound(c, Count > 3 ? c.TextPointer(3) : nullptr);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) {
    return v.nExtractListInto(c.Text(0), c.Text(1), options, ErrorProcedureOf(binding));
  }));
}
template bool ObjectExtractListInto<2>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractListInto<3>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractListInto<4>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectExtractList(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t mode = Count > 1 ? uint32_t(c.Int(1)) : kDefaultPathMode;
  const ProcedureBinding binding = Bound(c, Count > 2 ? c.TextPointer(2) : nullptr);
  return c.ReturnCode(
      nOn(c, [&](CArchiveVariable& v) { return v.nExtractList(c.Text(0), mode, ErrorProcedureOf(binding)); }));
}
template bool ObjectExtractList<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractList<2>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectExtractList<3>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t SizeAt, uint32_t FlagAt, uint32_t ReserveAt>
bool ObjectSplit(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint64_t size = SizeAt ? c.Int64(SizeAt) : kCallVolumeSize;
  const bool closeFlag = FlagAt ? c.Int(FlagAt) != 0 : false;
  const uint64_t reserve = ReserveAt ? uint64_t(uint32_t(c.Int(ReserveAt))) : 0;
  return c.ReturnCode(
      nOn(c, [&](CArchiveVariable& v) { return v.nSplit(c.Text(0), size, closeFlag, reserve); }));
}
template bool ObjectSplit<0, 0, 0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectSplit<1, 0, 0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectSplit<1, 2, 0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectSplit<1, 2, 3>(void*, void**, SAccessRecord*, CXError*);

bool ObjectMerge(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nMerge(c.Text(0)); }));
}

bool ObjectClose(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [](CArchiveVariable& v) {
    v.Close();
    return 0;
  }));
}

bool ObjectDeleteAt(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nDeleteAt(uint32_t(c.Int(0))); }));
}

bool ObjectDelete(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nDelete(c.Text(0)); }));
}

bool ObjectDeleteList(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nDeleteList(c.Text(0)); }));
}

bool ObjectDeleteAll(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [](CArchiveVariable& v) { return v.nDeleteAll(); }));
}

// Without text the password is cleared; without archive 105.
template <uint32_t Count>
bool ObjectPassword(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) {
    return v.pArchive() ? v.nSetPassword(Count > 0 ? c.Text(0) : u"") : kVariableNoArchive;
  }));
}
template bool ObjectPassword<0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectPassword<1>(void*, void**, SAccessRecord*, CXError*);

bool ObjectLevel(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnCode(nOn(c, [&](CArchiveVariable& v) { return v.nSetLevel(c.Int(0)); }));
}

}  // namespace archives
