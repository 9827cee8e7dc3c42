// A window and a field group find their children by name under each kind
// of search: kinds 0 and 4 (the machine's) ask the child list without the
// object's own name, kind 1 (the gate's) the object's own name first, and
// kind 2 a group's elements, then its own name.
#include <gtest/gtest.h>

#include <string>

#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;

Bytes GroupEntry() {
  fixture::FieldGroupPartSpec part;
  part.children = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_In")});
  fixture::FieldRecordSpec spec;
  spec.kind = CFieldGroupField::kControlType;
  spec.appearance = fixture::DefaultAppearanceRecord(CFieldGroupField::kControlType);
  spec.base.name = u"GRP";
  spec.base.width = 120, spec.base.height = 60;
  spec.kindPart = fixture::FieldGroupPart(part);
  return fixture::FieldRecord(spec);
}

class WindowFindByName : public WindowSuite {};

TEST_F(WindowFindByName, EachKindOfSearchFindsWhatItAsksFor) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_Top"), GroupEntry()});
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(spec), &code);
  ASSERT_EQ(code, 0u);
  auto* group = dynamic_cast<CFieldGroupField*>(window->pFindField(u"GRP"));
  ASSERT_NE(group, nullptr);
  ILanguageObject* top = window->pFindField(u"EDT_Top");
  ILanguageObject* inner = group->pFindField(u"EDT_In");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(inner, nullptr);
  ILanguageObject* none = nullptr;
  const struct {
    const char* what;
    ILanguageObject* asked;
    const char16_t* name;
    ILanguageObject* byKind[5];  // the answer of kinds 0 to 4 (3 unused)
  } rows[] = {
      {"the window's own name", window, u"WIN_Main", {none, window, window, none, none}},
      {"a field of the window", window, u"EDT_Top", {top, top, none, none, top}},
      {"a group of the window", window, u"GRP", {group, group, none, none, group}},
      {"a field in the window's group", window, u"EDT_In", {inner, inner, none, none, inner}},
      {"an unknown name in the window", window, u"NOTHING", {none, none, none, none, none}},
      {"an empty name in the window", window, u"", {none, none, none, none, none}},
      {"the group's own name", group, u"GRP", {none, group, group, none, none}},
      {"a child of the group", group, u"EDT_In", {inner, inner, inner, none, inner}},
      {"a field outside the group", group, u"EDT_Top", {none, none, none, none, none}},
      {"an empty name in the group", group, u"", {none, none, none, none, none}},
  };
  for (const auto& row : rows)
    for (uint32_t kind : {0u, 1u, 2u, 4u})
      EXPECT_EQ(row.asked->pFindByName(row.name, kind), row.byKind[kind]) << row.what << ", kind " << kind;
}

}  // namespace
