// The memo file reader on any bytes. The first byte chooses the road: the
// rest as a whole memo file, or as changes (a 16-bit offset and a byte,
// three bytes each) to a sound file holding a few values and free lists.
// What opens is walked: every value read from its address and from each
// block position as a text memo and as an object memo with its info
// chain (also without its content), the free lists taken, repaired and
// trimmed, a value freed and a new one stored; an object memo's stream
// form read from the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/MemoFile.h"
#include "database/records/TextMemo.h"
#include "fuzz/support/FuzzDeviceRoot.h"

namespace {

const std::u16string kPath = u"\\fuzz.mmo";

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
    made.values.push_back(memo.StoreMemoValue(context, [&] { return picture->WriteValue(); }));
    picture->Release();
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
    picture->bLoadPartAt(address);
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
