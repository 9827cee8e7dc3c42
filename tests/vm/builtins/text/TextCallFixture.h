#pragma once
// Calls the text functions' operations as their handlers do (a result entry
// on the stack and the library object's current call set) and reads their
// results; builds string arguments of every width.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/text/TextCall.h"
#include "vm/startup/library/VmInterfaces.h"

namespace textcalls {

inline STextArg Wide(std::u16string_view text, uint32_t identity = 0) {
  STextArg arg;
  arg.nType = kTextWide;
  arg.text.nAssignWide(text.data(), int32_t(text.size()));
  arg.nIdentity = identity;
  return arg;
}
inline STextArg Bytes(std::string_view text, uint16_t nType) {
  STextArg arg;
  arg.nType = nType;
  arg.text.nAssignBytes(text.data(), int32_t(text.size()));
  return arg;
}
inline STextArg Ansi(std::string_view text) { return Bytes(text, kTextAnsi); }
inline STextArg Buffer(std::string_view text) { return Bytes(text, kTextBuffer); }
inline STextArg Number() {
  STextArg arg;
  arg.nType = 8;
  return arg;
}

// A result: its type code and its units (bytes of 8-bit values widened).
struct SResult {
  uint16_t nType = 0;
  std::u16string text;
  int32_t nValue = 0;
  bool operator==(const SResult&) const = default;
};
inline SResult WideResult(std::u16string_view text) { return {kTextWide, std::u16string(text), 0}; }
inline SResult AnsiResult(std::string_view text, uint16_t nType = kTextAnsi) {
  return {nType, std::u16string(text.begin(), text.end()), 0};
}
inline const std::u16string kEot(1, char16_t(4));
inline std::ostream& operator<<(std::ostream& out, const SResult& r) {
  out << "type " << r.nType << " value " << r.nValue << " text [";
  for (char16_t c : r.text) out << (c < 32 ? '^' : char(c));
  return out << "]";
}

class CTextCallTest : public builtincalls::CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    SetVmOptionBits(0);
  }
  void TearDown() override {
    SetVmOptionBits(0);
    CBuiltinCallTest::TearDown();
  }
  STextCall& Call() { return *elements.library; }

  // Runs fn(call) with a result entry and answers the result.
  template <typename Fn>
  SResult Direct(Fn fn) {
    CStackEntry* slot = h.context.m_pStackTop;
    slot->SetEmpty();
    h.context.m_pStackTop = slot + 1;
    SBuiltinCall record{&h.context, 0, 0, 0, 0, 0, 0};
    void* previous = elements.library->pSetContext(&record);
    if (CXError* error = elements.library->pGetError()) error->Reset();
    fn(Call());
    elements.library->pSetContext(previous);
    SResult result = Read(*slot);
    if (slot->m_nOwns) slot->Clear(&h.context);
    h.context.m_pStackTop = slot;
    return result;
  }
  static SResult Read(const CStackEntry& slot) {
    SResult result;
    result.nType = slot.nKind();
    if (result.nType == kTextWide) {
      const auto& text = *static_cast<const CRefString*>(slot.pValue());
      result.text.assign(text.pszGet(), text.nWideLength());
    } else if (result.nType == kTextAnsi || result.nType == kTextBuffer) {
      const auto& text = *static_cast<const CRefString*>(slot.pValue());
      for (uint32_t i = 0; i < text.nByteLength(); ++i) result.text.push_back(char16_t(uint8_t(text.pszGetA()[i])));
    } else {
      result.nValue = slot.Get<int32_t>();
    }
    return result;
  }
  // The error number the last direct call left (0 for none).
  int32_t nError() {
    CXError* error = elements.library->pGetError();
    return error && error->nLevel != kErrorLevelNone ? error->nCode : 0;
  }
};

}  // namespace textcalls
