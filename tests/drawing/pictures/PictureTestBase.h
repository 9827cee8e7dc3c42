#pragma once
// Pictures over the factory of a fresh image library whose device root is
// a temporary folder (the library is gone at the end of each test).
#include "common/component/ImageInterfaces.h"
#include "tests/images/DeviceRootTest.h"

class PictureTestBase : public DeviceRootTest {
 protected:
  void TearDown() override {
    factory->Release();
    DeviceRootTest::TearDown();
  }

  CImageFactory* factory = library->pGetFactory();
};
