#pragma once
// Reading a description from bytes and the bytes it writes, for the
// description record suites.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "tools/fixturekit/StoredFormats.h"

namespace descbytes {

// Reads the description from the bytes; the cursor after the read.
inline uint32_t ReadInto(CStyleDesc& desc, const fixture::Bytes& bytes) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  desc.Read(in);
  return in.nPosition();
}

inline fixture::Bytes Written(CStyleDesc& desc) {
  CBinaryStream out;
  EXPECT_TRUE(desc.bWrite(out));
  return fixture::Bytes(out.pData(), out.pData() + out.nSize());
}

}  // namespace descbytes
