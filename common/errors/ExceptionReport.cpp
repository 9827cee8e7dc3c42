/*
 * Turns a processor exception into a filled error object. ExceptionCodeFromSignal maps a signal to
 * an exception code; FormatExceptionReport takes such a code and the fault address, lets
 * DescribeModule find the module that holds the address, and sets the error's message from the
 * resulting texts. Module details that cannot be found are replaced by defaults or left out, so
 * the report still gets written.
 */
#include "common/errors/ExceptionReport.h"

#include <dlfcn.h>

#include <charconv>
#include <csignal>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/ModuleVersion.h"
#include "common/errors/VmErrorTable.h"
#include "platform/HostText.h"
#include "platform/Modules.h"

namespace {

constexpr uint32_t kVersionTextLength = 256;

// At least eight upper-case hexadecimal digits, as %08X.
std::u16string Hex8(uintptr_t value) {
  // Two digits per byte is the longest value; to_chars writes no terminator, so the end pointer
  // marks the length.
  char digits[2 * sizeof value + 1];
  auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  // 0x1F gives two digits and so six zeros, "0000001F"; a 64-bit address longer than eight digits
  // is kept whole.
  std::u16string text(end - digits < 8 ? 8 - (end - digits) : 0, u'0');
  for (const char* p = digits; p < end; ++p)
    text += static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p);
  return text;
}

// One version value of a module file; empty when it cannot be read.
std::u16string VersionValue(const std::u16string& path, const char16_t* name) {
  char16_t text[kVersionTextLength];
  return bGetModuleVersionString(path.c_str(), name, text, kVersionTextLength) ? text : u"";
}

std::u16string ExceptionText(uint32_t code) {
  switch (code) {
    case kExceptionMisalignment: return u"Mauvais alignement";
    case kExceptionAccessViolation: return u"Access violation (GPF)";
    case kExceptionIllegalInstruction: return u"Illegal instruction";
    case kExceptionIntegerDivideByZero: return u"Divide by zero";
    case kExceptionStackOverflow: return u"Stack overflow";
  }
  // Codes without a text of their own are shown by number, so 0 gives "EXCEPTION 00000000".
  return u"EXCEPTION " + Hex8(code);
}

// The texts that name the module holding the exception address.
struct ModuleTexts {
  // These defaults stand when no module or no path is found for the address; block then stays
  // empty.
  std::u16string quotedName = u"inconnu";
  std::u16string shortForm = u"???";
  std::u16string block;
};

ModuleTexts DescribeModule(uintptr_t address) {
  ModuleTexts texts;
  const void* where = reinterpret_cast<const void*>(address);
  Dl_info info{};
  platform::ModuleHandle module = address ? platform::ModuleContainingAddress(where) : nullptr;
  if (!module || dladdr(where, &info) == 0) return texts;
  std::u16string path = platform::FromHostText(platform::ModuleFilePath(module));
  if (path.empty()) return texts;
  size_t slash = path.find_last_of(u"/\\");
  std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // The last dot splits the name: "libx.so.1" gives "libx.so" and ".1". Without a dot, substr(0,
  // npos) keeps the whole name and the extension is empty.
  size_t dot = file.rfind(u'.');
  std::u16string name = file.substr(0, dot);
  std::u16string extension = dot == std::u16string::npos ? u"" : file.substr(dot);
  std::u16string base = Hex8(reinterpret_cast<uintptr_t>(info.dli_fbase));
  std::u16string version = VersionValue(path, u"Version");
  std::u16string versionVI = VersionValue(path, u"VersionVI");
  texts.quotedName = u"'" + name + u"'";
  // Each version part brings its own separator, so a missing one leaves no stray comma or blank
  // line.
  texts.shortForm = name + extension + u" (" + base + u")" + (version.empty() ? u"" : u", " + version) +
                    (versionVI.empty() ? u"" : u", " + versionVI);
  texts.block = u"Module : " + name + extension + (version.empty() ? u"" : u"\r\nVersion du module : " + version) +
                (versionVI.empty() ? u"" : u"\r\nVI : " + versionVI) + u"\r\nAdresse de base : " + base;
  return texts;
}

}  // namespace

uint32_t ExceptionCodeFromSignal(int signal, int signalCode, bool stackGuardFault) noexcept {
  switch (signal) {
    case SIGSEGV: return stackGuardFault ? kExceptionStackOverflow : kExceptionAccessViolation;
    case SIGBUS: return stackGuardFault ? kExceptionStackOverflow : kExceptionMisalignment;
    case SIGILL: return kExceptionIllegalInstruction;
    case SIGFPE:
      // Only an integer division by zero is reported; other SIGFPE causes give 0.
      return signalCode == FPE_INTDIV ? uint32_t{kExceptionIntegerDivideByZero} : 0;
  }
  return 0;
}

void FormatExceptionReport(uint32_t exceptionCode, const SExceptionRecord* record, std::u16string* shortForm,
                           CXError* error) noexcept {
  // Without an error object nothing is done, and shortForm is not written either.
  if (!error) return;
  try {
    // A null record counts as address 0, which DescribeModule answers with its defaults. The code
    // shown comes from exceptionCode; record->code is not read.
    uintptr_t address = record ? record->address : 0;
    ModuleTexts module = DescribeModule(address);
    if (shortForm) *shortForm = module.shortForm;
    // SetError comes first because the details are then appended to the message it makes.
    error->SetError(VmModuleInfo(), kErrProcessorException, module.quotedName.c_str());
    std::u16string details = u"\r\nDetails techniques :\r\n\r\n" + module.block + u"\r\nErreur systeme : " +
                             ExceptionText(exceptionCode) + u"\r\nEIP = " + Hex8(address) + u"\r\n";
    error->AppendMessage(details.c_str());
  } catch (...) {
  }
}
