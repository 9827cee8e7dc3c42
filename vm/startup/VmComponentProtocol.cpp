// The virtual machine's own side of the component protocol: its module
// descriptor (the identity every error of this library names) with its
// message table, the class versions it declares to the libraries it loads,
// and the entry points a host or a component binds by name: bInitLibrary,
// TermLibrary, DeclareProxy, CommandeComposante, InfoComposante, and the
// currency table OBJ_pclGetTauxDeChange.
#include <array>

#include "common/Export.h"
#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/component/ProtocolRecords.h"
#include "common/currency/CurrencyTable.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"

KP_EXPORT bool bInitLibrary(void* module) noexcept;
KP_EXPORT void TermLibrary() noexcept;
KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept;

namespace {

// The message table: its marker record and its closing record. The texts
// of the machine's messages join it between the two.
constexpr char16_t kMarker[] = u"KELVARA RES BLOC UTF16 START";
constexpr uint16_t kMarkerNumber = 257, kLastNumber = 65535;
constexpr size_t kMarkerBytes = (std::size(kMarker) - 1) * 2;
constexpr size_t kMarkerRecord = kMessageRecordHeader + kMarkerBytes;
constexpr size_t kLastRecord = kMessageRecordHeader;

constexpr std::array<uint8_t, kMarkerRecord + kLastRecord + 2> MakeMessageTable() {
  std::array<uint8_t, kMarkerRecord + kLastRecord + 2> table{};
  auto put16 = [&table](size_t at, uint16_t value) {
    table[at] = uint8_t(value);
    table[at + 1] = uint8_t(value >> 8);
  };
  put16(0, kMarkerRecord);
  put16(2, kMarkerNumber);
  table[4] = kMessageWideText;
  put16(5, kMarkerBytes);
  for (size_t i = 0; i + 1 < std::size(kMarker); ++i) put16(kMessageRecordHeader + 2 * i, kMarker[i]);
  put16(kMarkerRecord, kLastRecord);
  put16(kMarkerRecord + 2, kLastNumber);
  return table;  // the closing record's flags and length, then the 0 length, stay 0
}
constexpr std::array<uint8_t, kMarkerRecord + kLastRecord + 2> kMessageBytes = MakeMessageTable();

const CMessageTable& Messages() noexcept {
  static const CMessageTable table(kMessageBytes);
  return table;
}

bool bSearchMessageTable(MessageLookup* request) noexcept { return Messages().Search(request); }

// The classes the machine provides, and the one it requires of the
// database engine (component 7).
constexpr ProvidedProxy kProvided[] = {{1, 22, 0, 19, 0}, {2, 22, 110, 19, 6}};
constexpr RequiredProxy kRequired[] = {{7, 72, 94, 118}};

constexpr uint32_t kProtocolVersion = 13;

uint32_t nLoadVmMessage(uint32_t number, char16_t* buffer, uint32_t size) noexcept {
  return Messages().GetText(number, buffer, size);
}

// The machine's descriptor; local to this library, which reaches it through
// VmModuleInfo (a process may link the machine with a component).
const ModuleInfo gstModuleInfo = {
    gstVmErrorDef, gnVmErrorDefCount, 0,       u"kp200vm.dll", u"20.0.146.0", bSearchMessageTable, bInitLibrary,
    TermLibrary,   1,                 nullptr, nullptr,        InfoComposante};

}  // namespace

// Every error object of this library names the descriptor above.
__attribute__((constructor)) static void InstallModuleInfo() { SetVmModuleInfo(&gstModuleInfo); }

// The library starts and ends as it is loaded and unloaded (LibraryStart.cpp):
// a host that calls these is told the library is ready, and nothing is left
// to end.
KP_EXPORT bool bInitLibrary(void*) noexcept { return true; }
KP_EXPORT void TermLibrary() noexcept {}

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  if (provided) *provided = kProvided;
  if (providedCount) *providedCount = uint16_t(std::size(kProvided));
  if (required) *required = kRequired;
  if (requiredCount) *requiredCount = uint16_t(std::size(kRequired));
}

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  switch (command) {
    case kCommandGetMessageText: {
      auto* request = reinterpret_cast<MessageTextRequest*>(arg);
      if (!request) return 0;
      request->result = Messages().GetText(request->number, request->buffer, request->bufferLength);
      return int32_t(request->result);
    }
    case kCommandGetMessageKind:
      return Messages().GetKind(uint32_t(arg));
    default:
      return 0;  // the manager's text and the message callback are not the machine's to keep
  }
}

// The machine publishes no element tables of its own yet: the protocol
// version, its component number 0 and the constant answer of query 3.
KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case 0: return kProtocolVersion;
    case 3: return 1;
    default: return 0;
  }
}

KP_EXPORT const SCurrencyTable* OBJ_pclGetTauxDeChange() noexcept { return pGetCurrencyTable(nLoadVmMessage); }
