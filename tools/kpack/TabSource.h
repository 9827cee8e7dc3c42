#pragma once
// The part of a tab field of a window source: one page per caption of its
// CAPTIONS, each page holding, in their order, the fields whose TAB names
// the tab and whose PANE is the page's number.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"
#include "tools/kpack/WindowSource.h"

namespace kpack {

// Every field that names a tab names a TAB field of the window and one of
// its pages; false with what is wrong.
bool bCheckPageFields(const std::vector<FieldSource>& fields, std::string* error);

// The tab's appearance record, at its defaults.
fixture::Bytes TabAppearanceOf(const FieldSource& tab);

// `record` writes the record of a field of a page at its order in the page.
fixture::Bytes TabPartOf(const FieldSource& tab, const std::vector<FieldSource>& fields,
                         const std::function<fixture::Bytes(const FieldSource&, int32_t)>& record);

}  // namespace kpack
