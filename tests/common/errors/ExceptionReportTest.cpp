/*
 * Checks how a fault becomes an exception code and then the French error text with the module that
 * holds the address. The signal test calls ExceptionCodeFromSignal directly; the others go through
 * the fixture, which registers a test message table, wraps a code and an address in a record and
 * keeps both the full text and the short form. Where a module is named, its base address is looked
 * up at run time, since the loader decides where a library lands.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ExceptionReport.h"
#include "platform/LastError.h"
#include "platform/Modules.h"
#include "tests/common/errors/TestMessages.h"

namespace {

// Turns a null message into an empty text, so that a missing message fails the comparison instead
// of crashing the test.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

// Pads to at least eight upper-case digits: 0x10 gives 00000010, while a longer 64-bit address
// keeps every digit. Sixteen digits and the terminator fit in the 24 characters.
std::u16string Hex8(const void* address) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  return std::u16string(text, text + std::strlen(text));
}

// Asks the loader which mapped module holds the address and returns the start of that module, or
// null if none does.
const void* ModuleBase(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

class ExceptionReport : public ::testing::Test {
 protected:
  // The %1 of this message receives the module part: 'kpplatform' in quotes, or inconnu without
  // them.
  void SetUp() override { testmessages::Set(3776, "Exception in module %1"); }

  // The report of an exception at an address; the short form is kept.
  CXError Report(uint32_t code, const void* address) {
    CXError error;
    SExceptionRecord record{code, reinterpret_cast<uintptr_t>(address)};
    FormatExceptionReport(code, &record, &shortForm, &error);
    return error;
  }

  // As a member it is built before SetUp and destroyed after the test, so the module is registered
  // whenever Report runs and is cleared again for the next test.
  testmessages::ScopedVmModule vm;
  std::u16string shortForm;
};

TEST(ExceptionCodes, SignalsMapToProcessorExceptions) {
  struct Case {
    int signal, code;
    // With the guard flag set, the SIGSEGV and SIGBUS cases become a stack overflow, 0xC00000FD.
    // An expected 0 means the signal has no matching exception, as for a floating-point division.
    bool guard;
    uint32_t expected;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, true, 0xC00000FD},
      {SIGBUS, BUS_ADRALN, false, 0x80000002},   {SIGBUS, BUS_ADRERR, true, 0xC00000FD},
      {SIGILL, ILL_ILLOPC, false, 0xC000001D},   {SIGFPE, FPE_INTDIV, false, 0xC0000094},
      {SIGFPE, FPE_FLTDIV, false, 0},            {SIGTERM, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExceptionCodeFromSignal(c.signal, c.code, c.guard), c.expected) << c.signal << "/" << c.code;
}

TEST_F(ExceptionReport, AnAddressOutsideEveryModuleIsUnknown) {
  CXError error = Report(kExceptionAccessViolation, reinterpret_cast<const void*>(0x10));
  EXPECT_EQ(error.nCode, 1121);
  EXPECT_EQ(error.nShownCode, 1020);
  EXPECT_EQ(error.nLevel, kErrorLevelError);
  EXPECT_EQ(shortForm, u"???");
  EXPECT_EQ(Text(error.pszMessage),
            u"Exception in module inconnu\r\n\r\nDetails techniques :\r\n\r\n\r\n"
            u"Erreur systeme : Access violation (GPF)\r\nEIP = 00000010\r\n");

  CXError noRecord;
  // Both the record and the short form may be null: the address is then printed as zero.
  FormatExceptionReport(kExceptionStackOverflow, nullptr, nullptr, &noRecord);
  EXPECT_EQ(Text(noRecord.pszMessage),
            u"Exception in module inconnu\r\n\r\nDetails techniques :\r\n\r\n\r\n"
            u"Erreur systeme : Stack overflow\r\nEIP = 00000000\r\n");
}

TEST_F(ExceptionReport, NamesTheModuleHoldingTheAddress) {
  // A function of the platform library serves as the fault address, so the report must name that
  // library and the base it was loaded at.
  const void* address = reinterpret_cast<const void*>(&platform::GetLastError);
  std::u16string base = Hex8(ModuleBase(address));
  CXError error = Report(kExceptionIllegalInstruction, address);
  EXPECT_EQ(shortForm, u"kpplatform.so (" + base + u")");  // it carries no version block
  EXPECT_EQ(Text(error.pszMessage), u"Exception in module 'kpplatform'\r\n\r\nDetails techniques :\r\n\r\n"
                                    u"Module : kpplatform.so\r\nAdresse de base : " +
                                        base + u"\r\nErreur systeme : Illegal instruction\r\nEIP = " +
                                        Hex8(address) + u"\r\n");
}

TEST_F(ExceptionReport, ShowsTheVersionsOfADeliverable) {
  std::string path = std::string(KP_FRAMEWORK_DIR) + "/kp200vm.so";
  // The module is a separate build product, so its absence skips the test rather than failing it.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "kp200vm.so is not built";
  platform::ModuleHandle module = platform::LoadModuleFile(path);
  ASSERT_NE(module, nullptr);
  const void* address = platform::GetModuleExport(module, "nAddition");
  ASSERT_NE(address, nullptr);
  std::u16string base = Hex8(ModuleBase(address));
  CXError error = Report(kExceptionIntegerDivideByZero, address);
  // The module stays loaded: unloading it strands the objects its static
  // initialisers allocate, which the leak checker would report.
  EXPECT_EQ(shortForm, u"kp200vm.so (" + base + u"), 20.0.146.0, 20.0.146.0");
  // Only fragments are compared here; the EIP line at the end is not checked.
  std::u16string message = Text(error.pszMessage);
  EXPECT_NE(message.find(u"Exception in module 'kp200vm'\r\n"), std::u16string::npos) << message.size();
  EXPECT_NE(message.find(u"Module : kp200vm.so\r\nVersion du module : 20.0.146.0\r\nVI : 20.0.146.0\r\n"
                         u"Adresse de base : " + base + u"\r\nErreur systeme : Divide by zero\r\n"),
            std::u16string::npos);
}

TEST_F(ExceptionReport, ExceptionTextsByCode) {
  struct Case {
    uint32_t code;
    const char16_t* text;
  } cases[] = {
      {0x80000002, u"Mauvais alignement"}, {0xC0000005, u"Access violation (GPF)"},
      {0xC000001D, u"Illegal instruction"}, {0xC0000094, u"Divide by zero"},
      {0xC00000FD, u"Stack overflow"},      {0x0000ABCD, u"EXCEPTION 0000ABCD"},
  };
  for (const Case& c : cases) {
    CXError error = Report(c.code, nullptr);
    // The line break before and the EIP after pin the text to its whole line, so a longer wording
    // would not match. An unlisted code such as 0xABCD falls back to its eight hexadecimal digits.
    std::u16string expected = u"\r\nErreur systeme : " + std::u16string(c.text) + u"\r\nEIP";
    EXPECT_NE(Text(error.pszMessage).find(expected), std::u16string::npos) << c.code;
  }
}

}  // namespace
