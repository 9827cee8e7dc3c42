/*
 * Produces the stored code blocks and class files of a project. Content is assembled as plain
 * bytes and, where the format asks for it, run through a CBinaryStream whose result is copied out.
 * The stream is set up first, then given its password where one is used, then the data, and its
 * encoded length is asked for before its buffer is read.
 */
#include "tools/fixturekit/ProjectWriter.h"

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace fixture {

namespace {

void AppendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

} // namespace

Bytes EncodeElementCode(const Bytes& plain) {
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ElementCodePassword().c_str());
  // Empty input skips the write, yet the stream is still encoded and its result returned.
  if (!plain.empty()) stream.WriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
  const uint32_t n = stream.nGetEncoded();
  return Bytes(stream.pData(), stream.pData() + n);
}

Bytes WriteTypeRecords(uint32_t version, const std::vector<TypeRecordSpec>& records) {
  Bytes plain;
  AppendU32(plain, version);
  AppendU32(plain, static_cast<uint32_t>(records.size()));
  for (const TypeRecordSpec& record : records) {
    AppendU32(plain, record.kind);
    AppendBytes(plain, StringRecord(record.first));
    AppendBytes(plain, StringRecord(record.second));
    AppendU32(plain, record.position);
  }
  // Version and count are encoded along with the records, so none of it can be read before
  // decoding.
  return EncodeElementCode(plain);
}

Bytes WriteLanguagePart(uint16_t version, const Bytes& data) {
  Bytes out;
  // The version stays outside the encoded data, so a reader can tell from it whether decoding is
  // needed.
  AppendU16(out, version);
  if (version < 4) {
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ExecutionPartPassword().c_str());
  if (!data.empty()) stream.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
  const uint32_t n = stream.nGetEncoded();
  out.insert(out.end(), stream.pData(), stream.pData() + n);
  return out;
}

Bytes WriteExecutionPartFile(const Bytes& part, bool encoded) {
  HeaderFields header;
  header.fileType = 0xC0002;
  Bytes out = VersionedHeader(header);
  const uint32_t mode = encoded ? 1 : 0;
  CBinaryStream stream;
  // One flag sets both modes, and the same value is stored twice below. No password is set on this
  // stream.
  stream.Init(mode, mode, 0, 0, nullptr);
  if (!part.empty()) stream.WriteBytes(part.data(), static_cast<uint32_t>(part.size()));
  const uint32_t n = encoded ? stream.nGetEncoded() : stream.nSize();
  AppendU32(out, mode);
  AppendU32(out, mode);
  // The length of the stored form, not of the part passed in.
  AppendU32(out, n);
  out.insert(out.end(), stream.pData(), stream.pData() + n);
  return out;
}

Bytes WriteClassCodeFile(const Bytes& directory) {
  HeaderFields header;
  header.fileType = 0xC0001;
  Bytes out = VersionedHeader(header);
  AppendBytes(out, directory);
  return out;
}

} // namespace fixture
