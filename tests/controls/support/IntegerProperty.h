#pragma once
// Reads and writes an object's property as an integer through the property
// access, failing the test when the access fails.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/PropertyAccessors.h"

inline int32_t nReadIntProperty(ILanguageObject* object, uint32_t id) {
  CTypedValue out;
  EXPECT_TRUE(bGetProperty(object, id, &out, nullptr)) << id;
  int32_t n = 0;
  EXPECT_EQ(out.nGetInt32(&n), 0) << id;
  return n;
}

inline void WriteIntProperty(ILanguageObject* object, uint32_t id, int32_t v) {
  CTypedValue value;
  value.SetInt32(v);
  EXPECT_TRUE(bSetProperty(object, id, &value, nullptr)) << id;
}
