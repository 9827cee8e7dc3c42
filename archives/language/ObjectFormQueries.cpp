// The queries of the object form: each answers a value of its type even
// after an error (false, empty, 0 or -1 as the function gives it).
#include "archives/language/CallDefaults.h"
#include "archives/language/ObjectFormHandlers.h"
#include "archives/objects/ArchiveBase.h"

namespace archives {

namespace {

constexpr uint32_t kAllPathParts = 15;

// The variable's archive, or null after reporting 105.
CArchiveBase* pArchiveOrReport(const ObjectFormCall& c) {
  CArchiveBase* archive = c.Variable() ? c.Variable()->pArchive() : nullptr;
  if (!archive) c.Report(kVariableNoArchive);
  return archive;
}

// A text query: the text, empty after a failure.
template <class Query>
bool ReturnTextOf(const ObjectFormCall& c, Query&& query) {
  std::u16string text;
  const int32_t code = pArchiveOrReport(c) ? query(*c.Variable(), &text) : kVariableNoArchive;
  if (code != 0) text.clear();
  c.Report(code == kVariableNoArchive ? 0 : code);
  return c.ReturnText(text);
}

// A file not found gives -1, no archive 0.
template <class Query>
bool ReturnFileSize(const ObjectFormCall& c, Query&& query) {
  uint64_t size = 0;
  if (!pArchiveOrReport(c)) return c.ReturnInt64(0);
  const int32_t code = c.Report(query(*c.Variable(), &size));
  return c.ReturnInt64(code == 0 ? int64_t(size) : -1);
}

}  // namespace

bool ObjectIsSpanned(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnBoolean(pArchiveOrReport(c) && c.Variable()->bIsSpanned());
}

template <uint32_t Count>
bool ObjectPathPart(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint32_t parts = Count > 1 ? uint32_t(c.Int(1)) : kAllPathParts;
  return ReturnTextOf(c, [&](CArchiveVariable& v, std::u16string* text) {
    return v.nGetPathPart(uint32_t(c.Int(0)), parts, text);
  });
}
template bool ObjectPathPart<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectPathPart<2>(void*, void**, SAccessRecord*, CXError*);

bool ObjectCurrentFile(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnText(c.Variable() ? c.Variable()->CurrentFile() : u"");
}

bool ObjectInfoAt(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return ReturnTextOf(c, [&](CArchiveVariable& v, std::u16string* line) {
    return v.nGetInfoAt(uint32_t(c.Int(0)), line);
  });
}

bool ObjectInfo(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return ReturnTextOf(c, [&](CArchiveVariable& v, std::u16string* line) { return v.nGetInfo(c.Text(0), line); });
}

// Without archive an empty text and no error.
bool ObjectNameList(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  std::u16string list;
  if (c.Variable() && c.Variable()->pArchive()) c.Report(c.Variable()->nGetNameList(&list));
  return c.ReturnText(list);
}

bool ObjectFileCount(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnInt(pArchiveOrReport(c) ? int32_t(c.Variable()->nGetFileCount()) : 0);
}

// Without archive the value is the code 105.
bool ObjectVolumeCount(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  uint32_t count = 0;
  const int32_t code = c.Variable() ? c.Variable()->nGetVolumeCount(&count) : kVariableNoArchive;
  return c.ReturnInt(code != 0 ? c.Report(code) : int32_t(count));
}

template <uint32_t Count>
bool ObjectCountVolumes(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  const uint64_t size = Count > 0 ? c.Int64(0) : kCallVolumeSize;
  uint32_t count = 0;
  const int32_t code = pArchiveOrReport(c) ? c.Variable()->nCountVolumesFor(uint32_t(size), uint32_t(size >> 32), &count)
                                           : kVariableNoArchive;
  if (code != kVariableNoArchive) c.Report(code);
  return c.ReturnInt(code == 0 ? int32_t(count) : 0);
}
template bool ObjectCountVolumes<0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectCountVolumes<1>(void*, void**, SAccessRecord*, CXError*);

// Only the boolean 1 asks for the size on disk.
template <uint32_t Count>
bool ObjectArchiveSize(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  uint64_t size = 0;
  if (pArchiveOrReport(c)) c.Report(c.Variable()->nGetArchiveSize(Count > 0 && c.Int(0) == 1, &size));
  return c.ReturnInt64(int64_t(size));
}
template bool ObjectArchiveSize<0>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectArchiveSize<1>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectFileSizeAt(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return ReturnFileSize(c, [&](CArchiveVariable& v, uint64_t* size) {
    return v.nGetSizeAt(uint32_t(c.Int(0)), Count > 1 && c.Int(1) == 1, size);
  });
}
template bool ObjectFileSizeAt<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectFileSizeAt<2>(void*, void**, SAccessRecord*, CXError*);

template <uint32_t Count>
bool ObjectFileSize(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return ReturnFileSize(c, [&](CArchiveVariable& v, uint64_t* size) {
    return v.nGetSize(c.Text(0), Count > 1 && c.Int(1) == 1, size);
  });
}
template bool ObjectFileSize<1>(void*, void**, SAccessRecord*, CXError*);
template bool ObjectFileSize<2>(void*, void**, SAccessRecord*, CXError*);

bool ObjectIsOpen(void* object, void** arguments, SAccessRecord* access, CXError* error) {
  const ObjectFormCall c(object, arguments, access, error);
  return c.ReturnBoolean(c.Variable() && c.Variable()->pArchive());
}

}  // namespace archives
