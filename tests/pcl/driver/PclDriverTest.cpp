// The driver on its own code: page set-up with model matching and the
// filled record, the job's PCL stream byte for byte to a file and to a TCP
// listener, the errors of calls out of order, settings and documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "pcl/component/PclMessages.h"
#include "pcl/driver/PclDriver.h"
#include "pcl/driver/PclPrintDocument.h"
#include "pcl/driver/PclSettings.h"
#include "platform/TcpSockets.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

// Reset and 300 dpi at the start, a form feed per new page, reset at the end.
const std::string kJobStart = "\x1b" "E\x1b*t300R";
const std::string kJobEnd = "\x1b" "E";

// The text is converted before its heap string is freed; a null text gives an empty string.
std::string FullText(CXError* error) {
  char16_t* text = nullptr;
  error->BuildFullText(&text, kFullTextAll);
  std::string result = text ? Utf16ToUtf8(text) : "";
  HStrFree(&text);
  return result;
}

// Builds a set-up request with every other word zero. Paper code 0 also clears the word that says
// a paper is given. The model name is stored by address, so it must stay alive until SetupPage has
// read it.
PageSetupRecord Record(const char16_t* model, uint32_t paperCode) {
  PageSetupRecord record = {};
  record.words[kSetupSize] = kPageSetupSize;
  record.words[kSetupVersion] = 2;
  record.words[kSetupPaperGiven] = paperCode ? 1 : 0;
  record.words[kSetupPaperCode] = paperCode;
  record.words[kSetupModelName] = uint32_t(uintptr_t(model));
  return record;
}

struct DriverDeleter {
  void operator()(CPclDriver* driver) const { driver->Destroy(); }
};
using Driver = std::unique_ptr<CPclDriver, DriverDeleter>;

class PclDriverTest : public TemporaryDeviceRoot {
 protected:
  // Call it after driver_.reset() when the whole job is expected, since the final reset is written
  // as the driver goes.
  std::string FileContents(const std::string& name) {
    std::ifstream file(Host(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  Driver driver_{CPclDriver::pCreate()};
};

TEST_F(PclDriverTest, LetterSetUpFillsTheRecord) {
  PageSetupRecord record = Record(nullptr, 1);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  // Letter: 8.5 x 11 inches, a quarter inch at the top and sides, half an inch at the bottom.
  const uint32_t expected[19] = {76, 2,      1, 0,     1, 279400, 1, 215900, 1, 6350,
                                 1,  12700, 1, 6350, 1, 6350,   0, 0,      0};
  // SetupPage answers in the same record, in micrometres: 279400 x 215900 is 11 x 8.5 inches, 6350
  // a quarter inch and 12700 half an inch.
  for (int word = 0; word < 18; ++word) EXPECT_EQ(record.words[word], expected[word]) << "word " << word;
  EXPECT_EQ(driver_->nModelMode(), 0u);
  EXPECT_EQ(nCurrentPrinterType(), 28);
}

TEST_F(PclDriverTest, TheSameRecordTwiceSetsUpAgainWithTheDefaultPaper) {
  PageSetupRecord record = Record(u"", 1);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  EXPECT_EQ(record.words[kSetupPageWidth], 215900u);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  // The first call changed the record it was given, so the second no longer finds Letter in it and
  // takes the default, 210 mm wide.
  EXPECT_EQ(record.words[kSetupPageWidth], 210000u) << "A4";
  const PageSetupRecord filled = record;
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  // From here on the record is stable: a further call writes the same values again.
  EXPECT_EQ(std::memcmp(&filled, &record, sizeof(record)), 0);
}

TEST_F(PclDriverTest, AnUnknownPaperCodeKeepsItsHighHalf) {
  PageSetupRecord record = Record(nullptr, 0x00020001);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  // The whole word is compared: 0x00020001 is not Letter although its low half is 1. The set-up
  // then clears that low half and keeps the rest.
  EXPECT_EQ(record.words[kSetupPageWidth], 210000u) << "not a known code: A4";
  EXPECT_EQ(record.words[kSetupPaperCode], 0x00020000u);
}

TEST_F(PclDriverTest, OldVersionsAreRefusedWithoutAnError) {
  PageSetupRecord record = Record(nullptr, 1);
  record.words[kSetupVersion] = 1;
  EXPECT_EQ(driver_->SetupPage(&record), 0u);
  // The refused record is left unfilled.
  EXPECT_EQ(record.words[kSetupPageWidth], 0u);
  EXPECT_EQ(driver_->SetupPage(nullptr), 0u);
  EXPECT_EQ(driver_->GetError()->nCode, int32_t(kErrorNoPageSetup)) << "only the missing set-up is reported";
}

TEST_F(PclDriverTest, ModelNamesChooseThePrinterType) {
  // Written in small letters to show that the case of a model name does not matter.
  PageSetupRecord record = Record(u"deskjet 930", 9);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  EXPECT_EQ(nCurrentPrinterType(), 8);
  EXPECT_EQ(driver_->nModelMode(), 1u);
  record = Record(u"Universal PCL", 9);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  EXPECT_EQ(nCurrentPrinterType(), 28);
  // The mode tells whether a model was named, not which one: this is type 28 as with a null name,
  // yet the mode is 1 and not 0.
  EXPECT_EQ(driver_->nModelMode(), 1u);
}

TEST_F(PclDriverTest, AnUnknownModelFailsAndLeavesTheJobRunning) {
  PageSetupRecord record = Record(nullptr, 1);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  ASSERT_EQ(driver_->OpenPort(u"\\job.pcl"), 1u) << FullText(driver_->GetError());
  // The beginning of a known name is not enough to match it.
  record = Record(u"DeskJet 93", 1);
  EXPECT_EQ(driver_->SetupPage(&record), 0u);
  EXPECT_EQ(driver_->GetError()->nCode, int32_t(kErrorUnknownPrinterModel));
  EXPECT_NE(FullText(driver_->GetError()).find("DeskJet 93 is not known"), std::string::npos);
  // The failed set-up must not replace or close the job that is already open.
  EXPECT_EQ(driver_->NewPage(), 1u) << "the job made before still prints";
  driver_.reset();
  EXPECT_EQ(FileContents("job.pcl"), kJobStart + "\x0c" + kJobEnd);
}

TEST_F(PclDriverTest, AJobWritesItsPagesToAFile) {
  PageSetupRecord record = Record(nullptr, 9);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  ASSERT_EQ(driver_->OpenPort(u"\\printed.pcl"), 1u) << FullText(driver_->GetError());
  EXPECT_EQ(driver_->EndPage(), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u);
  EXPECT_EQ(driver_->NewPage(), 1u);
  EXPECT_EQ(driver_->Cancel(), 1u);
  EXPECT_TRUE(driver_->bCancelled());
  driver_.reset();
  // One form feed for each NewPage and none for EndPage. Cancelling afterwards does not take back
  // what was sent, and the closing reset is still written.
  EXPECT_EQ(FileContents("printed.pcl"), kJobStart + "\x0c\x0c" + kJobEnd);
}

TEST_F(PclDriverTest, AJobReachesATcpPrinterByteForByte) {
  uint16_t port = 0;
  // The listener is open before the driver connects, and the port number it reports goes into the
  // port name below.
  platform::SocketHandle listener = platform::ListenOnLoopback(0, &port);
  ASSERT_NE(listener, platform::kNoSocket);
  const std::string expected = kJobStart + "\x0c" + kJobEnd;
  // One byte longer than the job, so that the buffer is never empty; the spare byte is taken off
  // before the comparison.
  std::string received(expected.size() + 1, '\0');
  bool got = false;
  // Receives on a thread of its own, because the driver connects and sends from the test's thread.
  // Without a connection the flag stays false and the test fails.
  std::thread peer([&] {
    platform::SocketHandle connection = platform::AcceptConnection(listener, 5000);
    if (connection == platform::kNoSocket) return;
    got = platform::bReceiveAll(connection, received.data(), uint32_t(expected.size()));
    char extra = 0;
    // This read has to fail: one more byte would mean that the job is longer than expected. It
    // ends when the driver closes the connection.
    if (platform::bReceiveAll(connection, &extra, 1)) got = false;
    platform::CloseSocket(connection);
  });
  PageSetupRecord record = Record(nullptr, 1);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  const std::u16string name = u"127.0.0.1:" + Utf8ToUtf16(std::to_string(port));
  EXPECT_EQ(driver_->OpenPort(name.c_str()), 1u) << FullText(driver_->GetError());
  EXPECT_EQ(driver_->NewPage(), 1u);
  driver_.reset();
  // The thread writes the flag and the buffer, so both may be read only after it has ended.
  peer.join();
  platform::CloseSocket(listener);
  ASSERT_TRUE(got);
  received.pop_back();
  EXPECT_EQ(received, expected);
}

TEST_F(PclDriverTest, CallsOutOfOrderFail) {
  // A new driver already carries this error, before any call was made.
  EXPECT_EQ(driver_->GetError()->nCode, int32_t(kErrorNoPageSetup));
  EXPECT_EQ(driver_->OpenPort(u"\\x.pcl"), 0u);
  EXPECT_NE(FullText(driver_->GetError()).find("Not enough memory"), std::string::npos);
  EXPECT_EQ(driver_->NewPage(), 0u) << "no job";
  // Ending a page that never began counts as success, unlike asking for a new one.
  EXPECT_EQ(driver_->EndPage(), 1u) << "no job";
  PageSetupRecord record = Record(nullptr, 1);
  ASSERT_EQ(driver_->SetupPage(&record), 1u);
  // The page is set up now, so the failure is about the port and has its own code.
  EXPECT_EQ(driver_->OpenPort(u""), 0u) << "no port: the job cannot start";
  EXPECT_EQ(driver_->GetError()->nCode, int32_t(kErrorNoPortOpen));
  EXPECT_EQ(driver_->OpenPort(u"\\missing\\folder\\x.pcl"), 0u);
  EXPECT_TRUE(driver_->GetError()->bIsError());
}

TEST_F(PclDriverTest, ListPrintersFillsTheString) {
  CRefString text;
  EXPECT_EQ(driver_->ListPrinters(&text), 1u);
  // Only the beginning is fixed: the universal printer comes first, followed by a tab and a line
  // end.
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()).rfind("Universal PCL\t\r\n", 0), 0u);
}

TEST_F(PclDriverTest, SettingsAreSharedOnceThenMadeAnew) {
  CPclSettings* first = driver_->GetSettings();
  // The first request lends out the driver's own object together with a reference that the caller
  // must release.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pBlock()[0], 264u);
  EXPECT_EQ(first->pBlock()[1], 110u);
  first->SetWord59(7);
  EXPECT_EQ(first->pBlock()[59], 7u);
  EXPECT_EQ(first->nGetWord59(), 7u);
  first->SetWord29(1);
  EXPECT_EQ(first->bWord29Set(), 1u);
  CPclSettings* second = driver_->GetSettingsAgain();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "the driver's own object is already lent out";
  // A fresh object starts from the defaults, so the 7 set in the first one does not show here.
  EXPECT_EQ(second->nGetWord59(), 0u);
  second->Release();
  // The caller's reference outlives the driver.
  driver_.reset();
  EXPECT_EQ(first->nGetWord59(), 7u);
  // The driver gave up its reference when it was destroyed, so this is the last one and the count
  // reaches 0.
  EXPECT_EQ(first->Release(), 0u);
}

TEST_F(PclDriverTest, DocumentsHoldTheirRecordAndName) {
  CPclPrintDocument* document = driver_->CreateDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->pRecord()[0], 468u);
  EXPECT_EQ(document->pRecord()[1], 56u);
  EXPECT_EQ(document->nKind(), 2u);
  document->SetName(u"Invoice");
  EXPECT_EQ(Utf16ToUtf8(document->pszName()), "Invoice");
  // A null name is allowed and clears the old one; it reads back as an empty text.
  document->SetName(nullptr);
  EXPECT_EQ(Utf16ToUtf8(document->pszName()), "");
  // The document belongs to the caller, who gives it back with Release().
  document->Release();
}

}  // namespace
