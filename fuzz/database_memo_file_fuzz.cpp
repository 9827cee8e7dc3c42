// The memo file reader on any bytes. The first byte chooses the road: the
// rest as a whole memo file, or as changes (a 16-bit offset and a byte,
// three bytes each) to a sound file holding a few values and free lists.
// What opens is walked: every value read from its address and from each
// block position as a text memo and as an object memo with its info
// chain (also without its content, then with its thumbnail block and
// the choice among its thumbnails, its description and its stored value
// copied out to a file), the free lists taken, repaired and
// trimmed, a value freed and a new one stored; an object memo's stream
// form read from the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/foundation/Checksum.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/MemoFile.h"
#include "database/localfile/ThumbnailChoice.h"
#include "database/records/TextMemo.h"
#include "fuzz/support/FuzzDeviceRoot.h"

namespace {

const std::u16string kPath = u"\\fuzz.mmo";

// The picture's info chain becomes one ending in a thumbnail block: two
// sizes, one definition present, its size and three bytes of image.
void AddThumbnailBlock(CMemoFile& memo, int64_t picture) {
  std::vector<uint8_t> info = {0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> payload = {32, 0, 0, 0, 24, 0, 0, 0, 1, 0x80, 3, 0, 0, 0, 2, 0, 2, 0, 1, 2, 3};
  const uint32_t check = nChecksum32(payload.data(), uint32_t(payload.size()));
  info.insert(info.end(), {1, uint8_t(payload.size()), 0, 0, 0});
  for (uint32_t i = 0; i < 4; ++i) info.push_back(uint8_t(check >> (8 * i)));
  info.insert(info.end(), payload.begin(), payload.end());
  const int64_t at = memo.llWriteMemoRun(info.data(), uint32_t(info.size()), true, true);
  uint8_t number[8];
  for (uint32_t i = 0; i < 8; ++i) number[i] = uint8_t(uint64_t(at) >> (8 * i));
  memo.bWriteAt(picture + kMemoBlockHeader + 19, number, 8);
}

// A sound file and the addresses of its values (two of them freed).
struct SSoundFile {
  std::vector<uint8_t> bytes;
  std::vector<int64_t> values;
};

const SSoundFile& Sound() {
  static const SSoundFile sound = [] {
    SSoundFile made;
    CMemoFile memo;
    memo.Create(kPath);
    SAccessContext context;
    for (uint32_t n : {5u, 120u, 400u, 3000u, 40u}) {
      CTextMemo* text = new CTextMemo(&memo);
      const std::vector<uint8_t> content(n, uint8_t(n));
      text->SetText(content.data(), n);
      made.values.push_back(memo.StoreMemoValue(context, *text));
      text->Release();
    }
    CBinaryMemo* picture = new CBinaryMemo(&memo);
    const std::vector<uint8_t> content(900, 9);
    picture->SetData(content.data(), uint32_t(content.size()));
    picture->SetAttributes(u"picture.png", 0, 1, 2, u"a comment");
    made.values.push_back(memo.StoreMemoValue(context, [&] { return picture->WriteBinaryMemo(); }));
    picture->Release();
    AddThumbnailBlock(memo, made.values.back());
    memo.FreeChain(context, made.values[1]);
    memo.FreeChain(context, made.values[4]);
    memo.Close();
    made.bytes = ReadFuzzFile("fuzz.mmo");
    return made;
  }();
  return sound;
}

void ReadValue(CMemoFile& memo, int64_t address) {
  CTextMemo* text = new CTextMemo(&memo);
  try {
    text->Read(address);
    memo.RethrowFailure();
  } catch (const _CXErrorModule7&) {
  }
  text->Release();
  CBinaryMemo* picture = new CBinaryMemo(&memo);
  try {
    picture->bLoadAt(address);
    SMemoDetails details;
    picture->bGetDetails(&details);
    picture->SetDetails(details);
  } catch (const _CXErrorModule7&) {
  }
  try {
    picture->bLoadPartAt(address, true);
    for (uint32_t mode : {1u, 3u}) (void)BestThumbnail(picture->Thumbnails(), 20, 10, mode);
    (void)picture->DescribeMemo();
    picture->ExportStoredValue(u"\\fuzz.out");
    memo.RethrowFailure();
  } catch (const _CXErrorModule7&) {
  }
  picture->Release();
}

void Walk(CMemoFile& memo) {
  SAccessContext context;
  for (int64_t address : Sound().values) ReadValue(memo, address);
  for (int64_t at = kMemoFirstBlock; at < memo.nGetSize() && at < kMemoFirstBlock + 64 * 128; at += 128) {
    ReadValue(memo, at);
  }
  try {
    for (uint32_t k = kSmallestMemoClass; k <= kLargestMemoClass; ++k) (void)memo.TakeFreeBlock(k);
    memo.Open(kPath, false);
    memo.RepairFreeLists();
    for (int64_t address : Sound().values) (void)memo.TrimChain(address);
    memo.FreeChain(context, Sound().values[2]);
    CTextMemo* text = new CTextMemo(&memo);
    const std::vector<uint8_t> content(700, 7);
    text->SetText(content.data(), uint32_t(content.size()));
    try {
      ReadValue(memo, memo.StoreMemoValue(context, *text));
    } catch (const _CXErrorModule7&) {
    }
    text->Release();
  } catch (const _CXErrorModule7&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzDeviceRoot();
  std::vector<uint8_t> bytes(data + 1, data + size);
  std::vector<uint8_t> sound = Sound().bytes;
  if (data[0] % 2 == 1) {
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
      const size_t at = size_t(bytes[i] | bytes[i + 1] << 8);
      if (at < sound.size()) sound[at] = bytes[i + 2];
    }
    bytes = sound;
  }
  CBinaryStream form;
  form.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  form.nRewind();
  if (CBinaryMemo* read = CBinaryMemo::pReadFromStream(form, nullptr)) read->Release();
  WriteFuzzFile("fuzz.mmo", bytes);
  CMemoFile memo;
  try {
    memo.Open(kPath, false);
    Walk(memo);
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
