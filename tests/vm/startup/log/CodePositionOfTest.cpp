// The position of the running code names the element of the project
// description whose identifier is the code's object identifier, or none.
#include "vm/startup/log/CodePosition.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

constexpr uint64_t kKnownObject = 0x0000000900007001ull;
constexpr uint64_t kComponentObject = 0x0000000900007002ull;

fixture::DescriptionElementSpec Element(const std::u16string& name, uint64_t identifier) {
  fixture::DescriptionElementSpec element;
  element.name = name;
  element.path = u"C:\\Src\\" + name + u".kwp";
  element.kind = 4097;
  element.wordA = 12;
  element.identifier = identifier;
  return element;
}

TEST(CodePositionOf, NamesTheElementOfTheRunningCodesIdentifierOrNone) {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Demo";
  layout.elements = {Element(u"Other", 0x55), Element(u"Demo", kKnownObject),
                     Element(u"Unnamed", 0)};  // an element without identifier
  layout.components = {{u"Comp", 0, {Element(u"Part", kComponentObject)}, u"Comp", u""}};
  const fixture::Bytes stored = fixture::WriteProjectDescription(layout);
  CProjectDescription description;
  CXError error;
  ASSERT_TRUE(description.bReadFromPart(stored.data(), uint32_t(stored.size()), error));
  struct SCase {
    const char* why;
    uint64_t object;  // the running module's identifier
    bool running;     // the context runs the code
    bool withDescription;
    const char16_t* named;  // null: none
  } const cases[] = {
      {"found", kKnownObject, true, true, u"Demo"},
      {"found in a component", kComponentObject, true, true, u"Part"},
      {"unknown identifier", 0x0000000A00007001ull, true, true, nullptr},
      {"code made at run time (identifier 0)", 0, true, true, nullptr},
      {"no description", kKnownObject, true, false, nullptr},
      {"no running code", kKnownObject, false, true, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    const CCodePosition position = [&] {
      CCodeModule* module = new CCodeModule(uint32_t(c.object), uint32_t(c.object >> 32), 0x30000);
      const uint8_t bytes[4] = {};
      SCodeBlock block;
      block.pCode = bytes;
      block.nSize = sizeof bytes;
      block.pModule = module;
      CCodePosition found(0);
      {
        CRunningCode code(&block);
        code.SetPosition(3);
        CExecContext context;
        if (c.running) context.m_pCodeInstance = &code;
        found = CodePositionOf(&context, c.withDescription ? &description : nullptr, 7);
        context.m_pCodeInstance = nullptr;
      }
      module->Release();
      return found;
    }();
    AuditRecord written;
    CCodePosition(position).Write(written);
    ASSERT_EQ(written.size(), 28u);
    EXPECT_EQ(written[24], c.running ? 3 : 0) << "the position";
    if (!c.named) {
      EXPECT_EQ(position.pElement(), nullptr);
      EXPECT_EQ(std::vector<uint8_t>(written.begin() + 12, written.begin() + 24), std::vector<uint8_t>(12, 0xFF));
      continue;
    }
    const STraceElement* element = position.pElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->identifier[0], uint32_t(c.object));
    EXPECT_EQ(element->identifier[1], 9u);
    EXPECT_EQ(element->kind, 4097u);
    EXPECT_EQ(element->name, c.named);
    EXPECT_EQ(element->path, u"C:\\Src\\" + std::u16string(c.named) + u".kwp");
    EXPECT_EQ(element->word, 12u) << "word A";
    EXPECT_EQ(element->libraryWords[0], 0u);
    EXPECT_EQ(element->libraryWords[1], 0u);
    EXPECT_EQ(position.nLibrary(), 7);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 12, written.begin() + 24),
              (std::vector<uint8_t>{uint8_t(c.object), 0x70, 0, 0, 9, 0, 0, 0, 0x01, 0x10, 0, 0}))
        << "the identifier pair and the kind";
  }
}

}  // namespace
