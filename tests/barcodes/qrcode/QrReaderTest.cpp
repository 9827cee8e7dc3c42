// The reader's codes as the language's messages, and an image value that
// cannot be loaded (here: no drawing component is reachable) giving an
// empty barcode value without a message of this component.
#include <gtest/gtest.h>

#include "barcodes/qrcode/QrReader.h"
#include "barcodes/qrcode/QrResult.h"
#include "barcodes/values/BarcodeValue.h"
#include "common/errors/CXError.h"

namespace {

TEST(QrReader, MessagesOfTheReaderCodes) {
  const std::pair<int32_t, uint32_t> rows[] = {{0, 0},    {-1, 34},  {-3, 36},  {-10, 43}, {-11, 44}, {-29, 44},
                                               {-30, 45}, {-31, 46}, {-32, 47}, {-33, 48}, {-34, 49}, {-35, 44},
                                               {7, 44}};
  for (const auto& [code, message] : rows) EXPECT_EQ(nQrReaderMessage(code), message) << code;
}

TEST(QrReader, AnImageThatDoesNotLoadGivesAnEmptyValue) {
  CTypedValue path;
  path.SetString(u"/no/such/image.png");
  CXError error;
  CBarcodeValue* value = ReadQRCode(path, &error);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->nBarcodeType(), 0);
  EXPECT_EQ(value->nErrorCorrectionLevel(), -1);
  EXPECT_TRUE(value->Text().empty());
  EXPECT_EQ(error.nCode, 0);
  value->Release();
}

}  // namespace
