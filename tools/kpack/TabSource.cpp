/*
 * Checks where fields lie on tabs and builds a tab's stored part from the flat list of a window's
 * fields. TabPartOf picks each page's fields out of that list by tab name and page number and
 * checks nothing itself, so bCheckPageFields has to pass first. The bytes of a field come from the
 * caller's callback, which lets a tab lie on a page of another tab.
 */
#include "tools/kpack/TabSource.h"

#include <string>

#include "common/text/Utf8.h"
#include "tools/fixturekit/TabDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace kpack {

namespace {

// One page more than there are bars: "A|B|C" has three. An empty text has none, so no PANE fits
// it.
size_t PageCount(const std::u16string& captions) {
  if (captions.empty()) return 0;
  size_t count = 1;
  for (char16_t c : captions) count += c == u'|';
  return count;
}

const FieldSource* pTabNamed(const std::vector<FieldSource>& fields, const std::u16string& name) {
  const FieldSource* tab = nullptr;
  for (const FieldSource& other : fields)
    if (other.kind == kTabKind && other.name == name) tab = &other;
  return tab;
}

// Only fields whose TAB is empty are written at the window's level, and a
// page holds its tab's fields: a chain of tabs that never ends at such a
// field would vanish from the output.
bool bReachesWindow(const std::vector<FieldSource>& fields, const FieldSource& field) {
  const FieldSource* at = &field;
  // The step limit ends a circle of tabs: with A on B and B on A the walk stops while a TAB is
  // still set, and the answer is false.
  for (size_t step = 0; step < fields.size() && !at->tab.empty(); ++step) {
    at = pTabNamed(fields, at->tab);
    if (!at) return false;
  }
  return at->tab.empty();
}

}  // namespace

bool bCheckPageFields(const std::vector<FieldSource>& fields, std::string* error) {
  for (const FieldSource& field : fields) {
    if (field.tab.empty()) continue;
    const FieldSource* tab = pTabNamed(fields, field.tab);
    if (!tab) {
      *error = Utf16ToUtf8(field.name) + ": TAB names no TAB field: " + Utf16ToUtf8(field.tab);
      return false;
    }
    if (size_t(field.pane) > PageCount(tab->captions)) {
      *error = Utf16ToUtf8(field.name) + ": PANE " + std::to_string(field.pane) + " is not a page of " +
               Utf16ToUtf8(field.tab);
      return false;
    }
    if (!bReachesWindow(fields, field)) {
      *error = Utf16ToUtf8(field.name) + ": TAB chain never reaches the window";
      return false;
    }
  }
  return true;
}

fixture::Bytes TabAppearanceOf(const FieldSource&) { return fixture::TabAppearanceRecord({}); }

fixture::Bytes TabPartOf(const FieldSource& tab, const std::vector<FieldSource>& fields,
                         const std::function<fixture::Bytes(const FieldSource&, int32_t)>& record) {
  fixture::TabPartSpec spec;
  std::u16string captions = tab.captions;
  for (int32_t number = 1; !captions.empty(); ++number) {
    const size_t bar = captions.find(u'|');
    fixture::TabPaneSpec pane;
    pane.caption = captions.substr(0, bar);
    captions = bar == std::u16string::npos ? std::u16string() : captions.substr(bar + 1);
    fixture::FieldListSpec list;
    // The order starts again on each page: it is a field's place in the page, not in the window.
    int32_t order = 0;
    for (const FieldSource& field : fields)
      if (field.tab == tab.name && field.pane == number) list.entries.push_back({record(field, ++order), {}, {}});
    pane.fieldList = fixture::FieldList(list);
    spec.panes.push_back(fixture::TabPanePart(pane));
  }
  return fixture::TabPart(spec);
}

}  // namespace kpack
