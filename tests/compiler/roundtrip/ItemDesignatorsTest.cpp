// Items of data files named in code (file.item) compiled by the run-time
// compiler: the compiler cannot know the names, so the whole dotted name
// goes to the code's table of run-time names, which the machine resolves
// through the project's database context when the code first runs.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "vm/code/codemodules/CodeModuleFormat.h"

namespace {

constexpr uint8_t kRunTimeName = 80;
constexpr uint32_t kNameByDeclaration = 6;

struct Compiled {
  std::vector<uint8_t> code;
  std::vector<std::u16string> names;  // the run-time names, by index
};

class ItemDesignatorsTest : public CompiledModuleFixture {
 protected:
  // The code of the text and its run-time names (empty when refused, with
  // the compiler's message).
  Compiled Compile(const std::u16string& source, std::u16string* message) {
    Compiled out;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Items", source, nullptr, *message, &block, false, &m_error);
    if (!block) return out;
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    if (!module) return out;
    out.code.assign(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    const uint32_t size = codeblock::nElementRefEntrySize(module->nVersion());
    for (uint32_t i = 0; i < module->nElementRefCount(); ++i) {
      const uint8_t* entry = module->pElementRefs() + i * size;
      uint32_t kind = 0, name = 0;
      std::memcpy(&kind, entry, 4);
      std::memcpy(&name, entry + 4, 4);
      const auto* text = reinterpret_cast<const char16_t*>(uintptr_t(name));
      out.names.push_back(kind == kNameByDeclaration && text ? text : u"<other>");
    }
    module->Release();
    return out;
  }
};

TEST_F(ItemDesignatorsTest, AnItemOfADataFileIsNamedWholeForTheRunTime) {
  const struct {
    const char16_t* source;
    std::vector<std::u16string> names;
  } rows[] = {
      {u"Contact.Name = \"Ann\"", {u"Contact.Name"}},
      {u"n est un entier = Contact.Age + 1", {u"Contact.Age"}},
      {u"Contact.Age++", {u"Contact.Age"}},
      {u"Contact.Age = Contact.Age * 2", {u"Contact.Age"}},  // one entry for both uses
      {u"Trace(Contact.Name, Visit.Day)", {u"Contact.Name", u"Visit.Day"}},
      {u"Contact.Name.First = 1", {u"Contact.Name.First"}},
      {u"Contact = 3", {u"Contact"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const Compiled compiled = Compile(row.source, &message);
    ASSERT_FALSE(compiled.code.empty()) << Utf16ToUtf8(message);
    EXPECT_EQ(compiled.names, row.names);
    for (size_t i = 0; i < row.names.size(); ++i) {
      const std::vector<uint8_t> use = {kRunTimeName, uint8_t(i), uint8_t(i >> 8)};
      EXPECT_NE(std::search(compiled.code.begin(), compiled.code.end(), use.begin(), use.end()), compiled.code.end())
          << "no use of name " << i;
    }
  }
}

TEST_F(ItemDesignatorsTest, AMemberOfAValueWithoutMembersIsRefusedWhereItStands) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"Null.Age = 1", u"L'élément qui suit le point n'est pas connu ici (1,5)"},
      {u"n est un entier\nn.Age = 1", u"L'élément qui suit le point n'est pas connu ici (2,2)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_TRUE(Compile(row.source, &message).code.empty());
    EXPECT_EQ(message, row.message);
  }
}

}  // namespace
