// What the language asks of the last failure: whether there is one, its
// code (which also counts as testing its kind) and the pieces of its text.
#include <cinttypes>
#include <string>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"

namespace {

// The modes nSelectError takes. Their values are consecutive, which its range check and the offset
// it reports (mode minus 2000) both depend on.
enum : int32_t {
  kSelectCurrent = 2000,
  kSelectMain = 2001,
  kSelectFirst = 2002,
  kSelectLast = 2003,
  kSelectNext = 2004,
  kSelectPrevious = 2005,
};
constexpr uint32_t kSelectionPosition = 1;  // source position 4.1 of the argument checks

// Never returns: the value the caller passes goes into the exception, so a refused mode 2006 is
// reported as 6, while a refused info code is reported as given.
[[noreturn]] void RaiseOutOfRange(int32_t value) {
  const std::u16string text = InternalErrorText(kModuleArguments, kSelectionPosition);
  throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask, value);
}

// An item the error lacks and one held as null both come back as an empty text, which
// bGetErrorInfo then turns into a false answer.
std::u16string InfoText(const CXError& error, int32_t id) {
  const char16_t* text = nullptr;
  return error.bGetInfoItem(id, &text) && text ? std::u16string(text) : std::u16string();
}

std::u16string Formatted(const char16_t* format, int64_t value) {
  char16_t* text = nullptr;
  HStrFormat(&text, format, value);
  std::u16string result = text ? text : u"";
  HStrFree(&text);
  return result;
}

// Zero counts as no value here, so a code of 0 gives an empty text and not "0".
std::u16string IntegerInfo(const CXError& error, int32_t id) {
  int32_t value = 0;
  return error.bGetInfoItem(id, &value) && value != 0 ? Formatted(u"%" PRId64, value) : std::u16string();
}

// The text of one info code of the error (empty when it has none).
std::u16string ErrorPiece(const CXError& error, int32_t code) {
  // Indexed by code minus 1071, so the order is fixed: 1071 gives EIT_LOGICALTABLENAME, 1073
  // EIT_PATHKVD and 1077 EIT_LINKNAME.
  constexpr int32_t kTextItems[] = {EIT_LOGICALTABLENAME, EIT_ITEMNAME, EIT_PATHKVD, EIT_PATHFIC,
                                    EIT_PATHNDX,          EIT_PATHMMO,  EIT_LINKNAME};
  const std::u16string message = error.pszMessage ? error.pszMessage : u"";
  const std::u16string system = error.pszSystemMessage ? error.pszSystemMessage : u"";
  switch (code) {
    case 1070: return message;
    case 1078:
      // Going through uint32_t shows a negative system code as its unsigned value: -1 is written
      // as 4294967295.
      return error.nSystemError != 0 ? Formatted(u"%" PRId64, int64_t(uint32_t(error.nSystemError))) : std::u16string();
    case 1079: return system;
    case 1080: {
      int64_t record = -1;
      // Only -1 means no record, so a record number of 0 is still written, unlike the zero codes
      // IntegerInfo drops.
      return error.bGetInfoItem(EIT_RECNUM, &record) && record != -1 ? Formatted(u"%" PRId64, record)
                                                                      : std::u16string();
    }
    case 1081: return system.empty() ? message : message + u"\r\nSystem message:\r\n" + system;
    case 1082: return error.pszDebug ? error.pszDebug : u"";
    case 1083: return IntegerInfo(error, EIT_BASECODE);
    case 1084: return IntegerInfo(error, EIT_NATIVECODE);
    case 1085: return IntegerInfo(error, EIT_ADOCODE);
    case 1086: return InfoText(error, EIT_BASEMESSAGE);
    case 1087: return InfoText(error, EIT_NATIVEMESSAGE);
    case 1088: return InfoText(error, EIT_ADOMESSAGE);
    case 1089: {
      char16_t* text = nullptr;
      error.BuildFullText(&text, kFullTextOnlyContent | kFullTextAll);
      std::u16string result = text ? text : u"";
      HStrFree(&text);
      return result;
    }
    case 1090: return InfoText(error, EIT_INFOCLIENT);
    case 1091: return InfoText(error, EIT_INFOSERVEUR);
    case 1092: return InfoText(error, EIT_LOCKINFO);
    case 1093: return InfoText(error, EIT_SERVEURCS);
    case 1094: return InfoText(error, EIT_POSITION_ERREUR);
    // Stays inside the table only for 1071 to 1077, so bGetErrorInfo has to refuse other unlisted
    // codes, through bIsErrorInfoCode, before it comes here.
    default: return InfoText(error, kTextItems[code - 1071]);
  }
}

}  // namespace

bool CDatabaseContext::bHasError() const noexcept { return nStatus() != kErrorLevelNone; }

void CDatabaseContext::MarkErrorsTested() noexcept {
  m_kinds.lockTested = m_kinds.duplicateTested = m_kinds.integrityTested = m_kinds.passwordTested = true;
}

// The flags are set along with the reset so that no kind is left untested for a failure that is
// gone.
void CDatabaseContext::ClearLastError() noexcept {
  m_lastError.Reset();
  MarkErrorsTested();
}

bool CDatabaseContext::nSelectError(int32_t* out, int32_t mode) {
  FramedCall call;
  call.beginCall = false;  // it reads what the last call left
  call.noAutoHandling = true;
  return bRunFramed(call, [&] {
    // Checked before selectedIndex changes, so a refused mode leaves the selection as it was.
    if (mode < kSelectCurrent || mode > kSelectPrevious) RaiseOutOfRange(mode - kSelectCurrent);
    // The last failure is the only error this context keeps: the list of
    // further errors stays empty, and a selection in it gives 0.
    if (mode == kSelectMain || mode == kSelectPrevious) selectedIndex = -1;
    else if (mode != kSelectCurrent) selectedIndex = 0;
    const bool main = selectedIndex < 0;
    const int32_t code = main && bHasError() ? m_lastError.nCode : 0;
    if (out) *out = code;
    if (!main) return true;
    const bool checks = !noErrorChecks();
    switch (code) {
      case 70010:
        // The tested flag depends on the error checks being on; the state is recorded either way.
        if (checks) m_kinds.duplicateTested = true;
        m_kinds.duplicateState = 1;
        break;
      case 70015:
        if (checks) m_kinds.integrityTested = true;
        m_kinds.integrityState = 1;
        break;
      case 70022:
        if (checks) m_kinds.passwordTested = true;
        break;
      case 70100:
        if (checks) m_kinds.lockTested = true;
        m_kinds.integrityState = 2;
        break;
      default: break;
    }
    return true;
  });
}

bool CDatabaseContext::bGetErrorInfo(std::u16string* out, int32_t code) {
  FramedCall call;
  call.beginCall = false;
  call.noAutoHandling = true;
  // Emptied before the call is framed, so the caller is not left with an old text when the code is
  // refused or there is no failure.
  if (out) out->clear();
  return bRunFramed(call, [&] {
    if (!bIsErrorInfoCode(code)) RaiseOutOfRange(code);
    // Asking for one piece counts as testing all four kinds, even when the next line finds no
    // failure to describe.
    if (!noErrorChecks()) MarkErrorsTested();
    if (selectedIndex >= 0 || !bHasError()) return false;
    const std::u16string piece = ErrorPiece(m_lastError, code);
    if (out) *out = piece;
    return !piece.empty();
  });
}
