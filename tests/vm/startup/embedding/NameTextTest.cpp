#include "vm/startup/embedding/NameText.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(NameText, OnlyLettersDigitsBlanksUnderscoresAndDotsMakeAName) {
  const struct {
    const char16_t* text;
    bool name;
  } cases[] = {
      {u"MySelf", true},
      {u"EDT_Name.Value", true},
      {u"Prénom 2", true},
      {u"", true},
      {u"x = 1", false},
      {u"Add(1)", false},
      {u"a-b", false},
      {u"Name\t", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bNameLikeText(cases[i].text), cases[i].name) << "row " << i;
}

}  // namespace

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/embedding/Channel.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace embedding;

// A host's handle with room for one result record.
struct SOneRecordHost {
  SOneRecordHost() {
    Write(handle, kHandleVersion, uint16_t(16));
    WritePointer(handle, kHandleResults, results);
    Write(handle, kHandleCapacity, uint32_t(1));
  }
  uint8_t handle[30] = {};
  uint8_t results[kResultRecordSize] = {};
};

// The element being run is a 32-bit integer: the keyword, in any case and either
// language, reads it; names that resolve to nothing are not read and leave
// no error.
TEST(NamedElement, TheSelfReferenceKeywordReadsTheElementBeingRun) {
  CInterpreterHarness h;
  sourcetest::CWindowsDouble windows;
  sourcetest::CWindowsDouble::SElement& run = windows[u"BTN_Run"];
  CVariable* value = h.AddLocal(8);  // a 32-bit integer, 0
  run.pObject = value;
  const struct {
    const char16_t* name;
    bool currentElement;
    bool read;
  } cases[] = {
      {u"MySelf", true, true},     {u"moimême", true, true},  {u"MYSELF", true, true},
      {u"MySelf", false, false},   {u"Nothing", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    SOneRecordHost host;
    SChannel channel(host.handle, 0);
    h.context.m_pCurrentElement = c.currentElement ? &run : nullptr;
    uint32_t result = 99;
    const int32_t references = value->nRefCount();
    EXPECT_EQ(bReadNamedElement(channel, h.context, c.name, &result), c.read);
    EXPECT_FALSE(h.context.m_clError.bIsError());
    EXPECT_EQ(value->nRefCount(), references);
    if (!c.read) {
      EXPECT_EQ(result, 99u);
      continue;
    }
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(nReadU16(host.results, kRecordKind), kKindInt32);
    int64_t read = -1;
    std::memcpy(&read, host.results + kRecordValue64, sizeof read);
    EXPECT_EQ(read, 0);
  }
}

}  // namespace
