// Properties named after ".." compiled by the run-time compiler and read
// back by the machine's module reader. The compiler has no property
// numbers: a property of an element is written with its name and no
// number for any storage kind, and the machine finds it by that name in the
// element's family; a property of a plain value is refused where it stands.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

constexpr uint8_t kProperty = 107;
constexpr uint8_t kService = 7;
constexpr uint8_t kPropertyOfValue = 60;
constexpr uint8_t kKindCount = 9;
constexpr size_t kDescribedBytes = 8 + 1 + 2 * kKindCount;

// One property the code names: its name, the opcode before its operand
// (107, or 60 after the service prefix) and the byte after its operand.
struct NamedProperty {
  std::u16string name;
  uint8_t opcode;
  uint8_t next;
};

class PropertyDesignatorsTest : public CompiledModuleFixture {
 protected:
  // The properties of the code, in order; empty when refused, with the
  // compiler's message.
  std::vector<NamedProperty> Properties(const std::u16string& source, std::u16string* message) {
    std::vector<NamedProperty> out;
    CCodeModule* module = pCompileBody(u"PROC_Properties", source, *message);
    if (!module) return out;
    const uint8_t* code = module->pByteCode();
    const size_t length = module->nCodeLength();
    for (size_t at = 0; at + 1 + kDescribedBytes < length; ++at) {
      if (code[at] != kProperty && !(code[at] == kPropertyOfValue && at > 0 && code[at - 1] == kService)) continue;
      if (!bUnnumbered(code + at + 1)) continue;
      uint32_t address = 0;
      std::memcpy(&address, code + at + 1, 4);
      const auto* text = reinterpret_cast<const char16_t*>(uintptr_t(address));
      out.push_back({text ? text : u"", code[at], code[at + 1 + kDescribedBytes]});
      at += kDescribedBytes;
    }
    module->Release();
    return out;
  }

  // The code of a procedure whose body is the source; empty, with a
  // failure, when it did not compile.
  std::vector<uint8_t> OutsideCode(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Outside", source, message);
    if (!module) {
      ADD_FAILURE() << Utf16ToUtf8(message);
      return {};
    }
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }

 private:
  // An operand whose table gives no number for any of the nine kinds.
  static bool bUnnumbered(const uint8_t* operand) {
    if (operand[8] != kKindCount) return false;
    for (size_t i = 0; i < 2 * kKindCount; ++i)
      if (operand[9 + i] != 0xFF) return false;
    return true;
  }
};

constexpr uint8_t kRead = 36;
constexpr uint8_t kStore = 37;
constexpr uint8_t kIncrement = 38;

TEST_F(PropertyDesignatorsTest, APropertyOfAnElementIsWrittenByItsName) {
  const struct {
    const char16_t* source;
    std::vector<NamedProperty> properties;
  } rows[] = {
      {u"EDT_Note..Valeur = \"x\"", {{u"Valeur", kProperty, kStore}}},
      {u"x est une chaîne = EDT_Note..Value", {{u"Value", kProperty, kRead}}},
      {u"WIN_Main..Titre = WIN_Main..Titre + \"!\"",
       {{u"Titre", kProperty, kRead}, {u"Titre", kProperty, kStore}}},
      {u"EDT_Count..Largeur++", {{u"Largeur", kProperty, kIncrement}}},
      {u"BTN_OK..Libellé = \"OK\"", {{u"Libellé", kProperty, kStore}}},
      // A property of a property: the value of the first one has the second.
      {u"WIN_Main..Police..Taille = 12", {{u"Police", kProperty, kService}, {u"Taille", kPropertyOfValue, kStore}}},
      // An element of a list of fields, then its property.
      {u"ARR_Field[2]..Value = 1", {{u"Value", kProperty, kStore}}},
      // An element of an indexed property.
      {u"LST_Names..Value[3] = 1", {{u"Value", kProperty, 163}}},
      // A member by name, then a property.
      {u"Contact.Name..Visible = Faux", {{u"Visible", kProperty, kStore}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<NamedProperty> found = Properties(row.source, &message);
    ASSERT_EQ(found.size(), row.properties.size()) << Utf16ToUtf8(message);
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].name, row.properties[i].name);
      EXPECT_EQ(found[i].opcode, row.properties[i].opcode);
      EXPECT_EQ(found[i].next, row.properties[i].next);
    }
  }
}

// A member of an outside object (after ">>") at indexes: the indexes, the
// member's name, then the operation on it with their count.
TEST_F(PropertyDesignatorsTest, AMemberOfAnOutsideObjectTakesItsIndexesAsArguments) {
  const struct {
    const char16_t* source;
    std::vector<uint8_t> operation;
  } rows[] = {
      {u"XL>>Cells[2, 3] = 1", {27, 7, 2}},
      {u"n est un entier = XL>>Cells[4]", {27, 8, 1, 158}},
      {u"XL>>Cells = 1", {27, 7, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = OutsideCode(row.source);
    if (code.empty()) continue;
    EXPECT_NE(std::search(code.begin(), code.end(), row.operation.begin(), row.operation.end()), code.end());
  }
}

// A method of an outside object called with arguments: the arguments
// before the object, then the call named by its text, its result read
// (11) or stored into (9).
TEST_F(PropertyDesignatorsTest, AMethodOfAnOutsideObjectIsCalledByItsName) {
  const struct {
    const char16_t* source;
    std::vector<uint8_t> operation;
  } rows[] = {
      {u"XL>>Quit()", {11, 163, 0, 0, 0, 0, 80, 0, 0, 27, 11}},
      {u"n est un entier = XL>>Count(4)", {11, 163, 4, 0, 0, 0, 163, 1, 0, 0, 0, 80, 0, 0, 27, 11}},
      {u"XL>>Range(4) = 2", {163, 2, 0, 0, 0, 11, 163, 4, 0, 0, 0, 163, 1, 0, 0, 0, 80, 0, 0, 27, 9}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = OutsideCode(row.source);
    if (code.empty()) continue;
    EXPECT_NE(std::search(code.begin(), code.end(), row.operation.begin(), row.operation.end()), code.end());
  }
}

// A local or a member holding an outside object is redirected as a name
// the program does not declare: a reference to it, then the member named
// by its text.
TEST_F(PropertyDesignatorsTest, AnOutsideObjectHeldByAVariableIsRedirected) {
  const struct {
    const char16_t* source;
    std::vector<uint8_t> operation;
  } rows[] = {
      {u"o est un objet Automation dynamique\r\no>>Visible = Vrai", {27, 7, 0}},
      {u"o est un objet Automation dynamique\r\nn est un entier = o>>Count", {27, 8, 0, 158}},
      {u"o est un objet Automation \"Tableur.Application\"\r\no>>Quit()", {27, 11}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = OutsideCode(row.source);
    if (code.empty()) continue;
    const std::vector<uint8_t> local = {64, 0, 0, 0, 0};
    const auto reference = std::search(code.begin(), code.end(), local.begin(), local.end());
    EXPECT_NE(reference, code.end());
    EXPECT_NE(std::search(reference, code.end(), row.operation.begin(), row.operation.end()), code.end());
  }
}

// A call of an outside object's method takes no operation in place.
TEST_F(PropertyDesignatorsTest, AnOutsideObjectsMethodCallIsNoOperandOfAnOperationInPlace) {
  for (const char16_t* source : {u"XL>>Count(1)++", u"XL>>Count(1) += 2"}) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Outside", source, message);
    if (module) module->Release();
    EXPECT_EQ(module, nullptr);
    EXPECT_NE(message.find(u"Le résultat d'un appel ne peut pas être modifié (1,5)"), std::u16string::npos)
        << Utf16ToUtf8(message);
  }
}

// A redirection of what an outside object's member or method gives: the
// member is read (27 8), the method called with its result read (27 11),
// then the next member named by its text is taken from that value.
TEST_F(PropertyDesignatorsTest, WhatAnOutsideObjectGivesIsRedirectedAgain) {
  const std::vector<uint8_t> readMember{27, 8, 0}, readIndexed{27, 8, 1}, callMethod{27, 11}, store{27, 7, 0};
  const struct {
    const char16_t* source;
    std::vector<std::vector<uint8_t>> fragments;  // in order
  } rows[] = {
      {u"n est un entier = XL>>Active>>Count", {{80, 0, 0, 9}, readMember, readMember, {158}}},
      {u"n est un entier = XL>>Sheet(1)>>Count", {{11, 163, 1, 0, 0, 0, 163, 1, 0, 0, 0, 80, 0, 0}, callMethod, readMember}},
      {u"XL>>Cells[1]>>Value = 2", {readIndexed, store}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = OutsideCode(row.source);
    if (code.empty()) continue;
    auto at = code.begin();
    for (const std::vector<uint8_t>& fragment : row.fragments) {
      at = std::search(at, code.end(), fragment.begin(), fragment.end());
      ASSERT_NE(at, code.end()) << "fragment " << &fragment - row.fragments.data();
      at += std::ptrdiff_t(fragment.size());
    }
  }
}

// The machine counts indexes in one byte: 255 of them compile, 256 are
// refused at the first.
TEST_F(PropertyDesignatorsTest, IndexesOfElementsAndOutsideObjectsStopAt255) {
  const auto indexes = [](int count) {
    std::u16string list = u"1";
    for (int i = 1; i < count; ++i) list += u",1";
    return list;
  };
  const struct {
    const char16_t* head;
    int count;
    bool compiles;
  } rows[] = {
      {u"ARR_Field[", 255, true},  {u"ARR_Field[", 256, false}, {u"EDT_Note..Value[", 255, true},
      {u"EDT_Note..Value[", 256, false}, {u"XL>>Cells[", 255, true}, {u"XL>>Cells[", 256, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.head) + std::to_string(row.count));
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Indexes", row.head + indexes(row.count) + u"] = 2", message);
    EXPECT_EQ(module != nullptr, row.compiles) << Utf16ToUtf8(message);
    if (module) module->Release();
    if (!row.compiles) EXPECT_NE(message.find(u"Cet élément n'a pas d'indices"), std::u16string::npos);
  }
}

TEST_F(PropertyDesignatorsTest, APropertyOfAPlainValueIsRefusedWhereItStands) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"n est un entier\nTrace(n..Valeur)", u"La propriété Valeur ne s'applique pas à une variable locale (2,10)"},
      {u"s est une chaîne\ns..Value = 1", u"La propriété Value ne s'applique pas à une variable locale (2,4)"},
      {u"Null..Value = 1", u"L'élément qui suit le point n'est pas connu ici (1,5)"},
      // A member of an Automation object is refused at the full stop.
      {u"o est un objet Automation dynamique\nTrace(o.Visible)",
       u"Le membre d'un objet Automation ne se lit pas après un point (2,8)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_TRUE(Properties(row.source, &message).empty());
    EXPECT_EQ(message, row.message);
  }
}

}  // namespace
