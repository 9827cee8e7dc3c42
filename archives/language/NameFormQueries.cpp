// The name-form handlers that ask about an archive without changing it.
#include "archives/language/NameFormCall.h"
#include "archives/language/NameFormHandlers.h"

namespace archives {

namespace {

constexpr uint32_t kAllPathParts = 15;

// A text answer: the text when the code is 0, else empty with the code's error.
void ReturnTextOrError(const NameFormCall& c, int32_t code, const std::u16string& text) {
  nReportArchiveError(c.Error(), code);
  c.ReturnText(code == 0 ? text : std::u16string());
}

}  // namespace

template <uint32_t Count>
void FindHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const bool exact = Count > 2 ? c.Int(2) == 1 : true;
  const uint32_t start = Count > 3 ? uint32_t(c.Int(3)) : 1;
  int32_t position = -1;
  const int32_t code =
      nWithManager([&](CArchiveManager& m) { return m.nFind(c.Text(0), c.Text(1), exact, start, &position); });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt(code == 0 ? position : -1);
}
template void FindHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void FindHandler<3>(CElementCallRecord*, CComponentBase*, void**);
template void FindHandler<4>(CElementCallRecord*, CComponentBase*, void**);

void IsSpannedHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  c.ReturnBoolean(manager && manager->nIsSpanned(c.Text(0)));
}

void VolumeCountHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  c.ReturnInt(manager ? int32_t(manager->nGetVolumeCount(c.Text(0))) : 0);
}

template <uint32_t Count>
void PathPartHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const uint32_t parts = Count > 2 ? uint32_t(c.Int(2)) : kAllPathParts;
  std::u16string text;
  const int32_t code = nWithManager(
      [&](CArchiveManager& m) { return m.nGetPathPart(c.Text(0), uint32_t(c.Int(1)), parts, &text); });
  // A position out of range is no error here: the answer is empty.
  if (code == kManagerNotOpen) nReportArchiveError(c.Error(), code);
  c.ReturnText(code == 0 ? text : std::u16string());
}
template void PathPartHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void PathPartHandler<3>(CElementCallRecord*, CComponentBase*, void**);

void CurrentFileHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  ManagerOfCall manager;
  c.ReturnText(manager ? manager->pszGetCurrentFile(c.Text(0)) : std::u16string());
}

void ErrorTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  char16_t text[kErrorTextLength] = {};
  c.ReturnText(CArchiveManager::pszGetErrorText(c.Int(0), 0, text, kErrorTextLength));
}

void InfoHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  std::u16string line;
  ReturnTextOrError(c, nWithManager([&](CArchiveManager& m) { return m.nGetInfo(c.Text(0), c.Text(1), &line); }),
                    line);
}

void InfoAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  std::u16string line;
  ReturnTextOrError(
      c, nWithManager([&](CArchiveManager& m) { return m.nGetInfoAt(c.Text(0), uint32_t(c.Int(1)), &line); }), line);
}

template <uint32_t Count>
void CountVolumesHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const uint64_t size = Count > 1 ? c.Int64(1) : kCallVolumeSize;
  uint32_t count = 0;
  const int32_t code = nWithManager([&](CArchiveManager& m) {
    return m.nCountVolumesFor(c.Text(0), uint32_t(size), uint32_t(size >> 32), &count);
  });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt(code == 0 ? int32_t(count) : 0);
}
template void CountVolumesHandler<1>(CElementCallRecord*, CComponentBase*, void**);
template void CountVolumesHandler<2>(CElementCallRecord*, CComponentBase*, void**);

template <uint32_t Count>
void ArchiveSizeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const bool onDisk = Count > 1 && c.Int(1) == 1;
  uint64_t size = 0;
  const int32_t code = nWithManager([&](CArchiveManager& m) { return m.nGetArchiveSize(c.Text(0), onDisk, &size); });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt64(code == 0 ? int64_t(size) : 0);
}
template void ArchiveSizeHandler<1>(CElementCallRecord*, CComponentBase*, void**);
template void ArchiveSizeHandler<2>(CElementCallRecord*, CComponentBase*, void**);

template <uint32_t Count>
void FileSizeAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const bool compressed = Count > 2 && c.Int(2) == 1;
  uint64_t size = 0;
  const int32_t code = nWithManager(
      [&](CArchiveManager& m) { return m.nGetSizeAt(c.Text(0), uint32_t(c.Int(1)), compressed, &size); });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt64(code == 0 ? int64_t(size) : -1);
}
template void FileSizeAtHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void FileSizeAtHandler<3>(CElementCallRecord*, CComponentBase*, void**);

template <uint32_t Count>
void FileSizeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const NameFormCall c(call, library, arguments);
  const bool compressed = Count > 2 && c.Int(2) == 1;
  uint64_t size = 0;
  const int32_t code =
      nWithManager([&](CArchiveManager& m) { return m.nGetSize(c.Text(0), c.Text(1), compressed, &size); });
  nReportArchiveError(c.Error(), code);
  c.ReturnInt64(code == 0 ? int64_t(size) : -1);
}
template void FileSizeHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void FileSizeHandler<3>(CElementCallRecord*, CComponentBase*, void**);

}  // namespace archives
