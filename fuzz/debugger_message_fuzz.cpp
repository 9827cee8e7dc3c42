// Reads outside bytes as a message from the debugger: the 9-byte header,
// then the body both as received (enciphered) and as plain records, through
// every record reader of the dialogue.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/native/debugger/MessageFrame.h"

namespace {

// The remainder of reader by 6 picks one record reader, so 8 gives 2, the evaluation result. The
// stream is rewound because writing leaves its position at the end.
void ReadRecords(const uint8_t* data, uint32_t size, uint8_t reader) {
  CBinaryStream body;
  body.WriteBytes(data, size);
  body.nRewind();
  switch (reader % 6) {
    case 0: {
      debuglink::SDebugCodeLocation location;
      debuglink::ReadCodeLocation(body, &location);
      break;
    }
    case 1: {
      std::vector<debuglink::SDebugCodeLocation> list;
      debuglink::ReadLocationList(body, &list);
      break;
    }
    case 2: {
      debuglink::SEvaluationResult result;
      debuglink::ReadEvaluationResult(body, &result);
      break;
    }
    case 3: {
      debuglink::SExpressionRequest request;
      debuglink::ReadExpressionRequest(body, &request);
      break;
    }
    case 4: {
      debuglink::SValueFileRequest request;
      debuglink::ReadValueFileRequest(body, &request);
      break;
    }
    default: {
      debuglink::SErrorReply reply;
      debuglink::ReadErrorReply(body, &reply);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The extra byte makes body[0] exist and keeps bodySize - 1 from wrapping: at the smallest size
  // the selector is there and the record is empty.
  if (size < debuglink::kHeaderSize + 1) return 0;
  debuglink::SFrameHeader header;
  const int32_t checked = debuglink::nCheckFrameHeader(data, &header);
  const uint8_t* body = data + debuglink::kHeaderSize;
  const uint32_t bodySize = uint32_t(size - debuglink::kHeaderSize);
  CBinaryStream received;
  // The order matters: header.length is used only after the header check passes, and is compared
  // with the bytes at hand before the body is taken.
  if (checked >= 0 && header.length <= bodySize && debuglink::bTakeReceivedBody(body, header.length, received)) {
    debuglink::SExpressionRequest request;
    debuglink::ReadExpressionRequest(received, &request);
  }
  // Runs whatever the header check said, so the plain readers are reached without a valid frame.
  ReadRecords(body + 1, bodySize - 1, body[0]);
  return 0;
}
