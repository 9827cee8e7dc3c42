#include "tools/kpack/TabSource.h"

#include <string>

#include "tools/fixturekit/TabDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace kpack {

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
    int32_t order = 0;
    for (const FieldSource& field : fields)
      if (field.tab == tab.name && field.pane == number) list.entries.push_back({record(field, ++order), {}, {}});
    pane.fieldList = fixture::FieldList(list);
    spec.panes.push_back(fixture::TabPanePart(pane));
  }
  return fixture::TabPart(spec);
}

}  // namespace kpack
