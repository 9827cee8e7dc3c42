#pragma once
// Fields of the standard kinds read from window descriptions by a window's
// field list, as a window loads them, in a headless top-level window.
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "controls/standard/StandardKinds.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace standardtest {

using namespace testkinds;
using fixture::Bytes;

inline void Put(Bytes& out, std::initializer_list<uint32_t> words) {
  for (uint32_t word : words) fixture::AppendU32(out, word);
}

inline void PutText(Bytes& out, std::u16string_view text) {
  const Bytes record = fixture::StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

// A sized record: its length word counts itself and what follows.
inline Bytes Sized(const Bytes& body) {
  Bytes out;
  fixture::AppendU32(out, uint32_t(body.size() + 4));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

class StandardTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    // The stand-in kinds took type 4: the standard kinds come back as the
    // library's start installs them.
    InstallStandardKinds();
    window_ = Make<CTestWindow>(kWindowKind);
  }
  void TearDown() override {
    window_->ClearFields();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // One field record of a kind with its own part; the field list numbers
  // the fields it reads from 1.
  static Bytes Record(uint32_t kind, const Bytes& part, const std::u16string& caption = u"Label",
                      int32_t order = 1, const Bytes& appearance = {}) {
    fixture::FieldRecordSpec record;
    record.kind = kind;
    record.base.name = u"FIELD1";
    record.base.identity = 0x0000000300000009ull;
    record.tabStop = 0;
    record.order = order;
    record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 24;
    record.caption = caption;
    record.appearance = appearance.empty() ? fixture::DefaultAppearanceRecord(kind) : appearance;
    record.kindPart = part;
    return fixture::FieldRecord(record);
  }
  // The window's field list reads the records; the first field made.
  CField* Load(const std::vector<Bytes>& records) {
    fixture::FieldListSpec list;
    for (const Bytes& record : records) list.entries.push_back({record});
    const Bytes bytes = fixture::FieldList(list);
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream_->bSetPosition(0);
    window_->ReadFieldList(*stream_);
    return window_->pFieldAt(0);
  }
  // What the field writes of itself.
  static Bytes Written(CField* field) {
    CBinaryStream out;
    EXPECT_TRUE(field->bWriteDescription(out));
    const uint8_t* data = out.pData();
    return Bytes(data, data + out.nSize());
  }

  CTestWindow* window_ = nullptr;
  std::unique_ptr<CBinaryStream> stream_;
};

}  // namespace standardtest
