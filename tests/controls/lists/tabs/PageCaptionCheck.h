#pragma once
// Writes captions to a page one after the other and checks the caption and
// the image name each leaves.
#include <gtest/gtest.h>

#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/tabs/Pane.h"
#include "tests/controls/fields/TestKinds.h"

namespace pagecaption {

struct Row {
  const char16_t* written;
  const char16_t* caption;
  const char16_t* image;
};

inline void Check(CPane* page, const std::vector<Row>& rows) {
  ASSERT_NE(page, nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    CTypedValue value;
    value.SetString(rows[i].written);
    page->SetProperty5(&value);
    EXPECT_EQ(page->Caption, rows[i].caption) << "row " << i;
    EXPECT_EQ(page->ImageName, rows[i].image) << "row " << i;
    testkinds::TakePendingCode();
  }
}

}  // namespace pagecaption
