// Every code of the component's error map gives its own message; the codes
// between and beyond the rows give none.
#include <gtest/gtest.h>

#include "archives/component/ArchiveMessages.h"

namespace {

TEST(ArchiveErrorMap, EveryCodeGivesItsMessageAndNoOtherCodeAny) {
  const struct {
    int32_t code;
    uint32_t message;
  } rows[] = {
      {1, 420101},   {2, 420102},   {3, 420103},   {4, 420104},   {5, 420105},   {6, 420106},
      {7, 420107},   {8, 420108},   {9, 420109},   {10, 420110},  {11, 420111},  {12, 420112},
      {13, 420129},  {14, 420130},  {15, 420149},  {16, 420148},  {17, 420147},  {18, 420131},
      {19, 420132},  {20, 420137},  {21, 420133},  {22, 420134},  {23, 420135},  {24, 420136},
      {25, 420146},  {26, 420145},  {27, 420144},  {28, 420143},  {31, 420156},  {32, 420161},
      {33, 420162},  {100, 420113}, {101, 420114}, {102, 420115}, {103, 420116}, {104, 420142},
      {105, 420141}, {106, 420140}, {107, 420139}, {108, 420151}, {109, 420152}, {110, 420153},
      {111, 420155}, {1000, 420119}, {1001, 420138},
      // No message: 0, the gaps and the codes past each run of rows.
      {-1, 0}, {0, 0}, {29, 0}, {30, 0}, {34, 0}, {99, 0}, {112, 0}, {999, 0}, {1002, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(nArchiveErrorMessage(row.code), row.message) << row.code;
}

}  // namespace
