#pragma once
// Internal window fields in windows opened from their descriptions on the
// headless display, with a machine context that gives source windows'
// descriptions by name and records the events it runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/standard/internalwindow/GroupField31.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace internalwindow {

using fixture::Bytes;

constexpr uint32_t kStaticKind = 3;

// The part of types 31 and 32 as a writer of that version lays it out.
using PartSpec = fixture::InternalWindowPartSpec;
inline Bytes Part(const PartSpec& spec) { return fixture::InternalWindowPart(spec); }

inline Bytes FieldRecord(uint32_t kind, const std::u16string& name, const Bytes& part, int32_t x, int32_t y,
                         int32_t width, int32_t height, int32_t plane = 0, int32_t tab = 0, uint16_t anchors = 0) {
  fixture::FieldRecordSpec record;
  record.anchorFlags = anchors;
  record.kind = kind;
  record.base.name = name;
  record.base.identity = 0x0000000300000020ull + name.size();
  record.base.x = x, record.base.y = y, record.base.width = width, record.base.height = height;
  record.x = x, record.y = y;
  record.plane = plane;
  record.tabIndex = tab;
  record.order = tab + 1;
  record.tabStop = kind == kStaticKind ? 0 : 1;
  record.caption = name;
  record.appearance = fixture::DefaultAppearanceRecord(kind);
  record.kindPart = part;
  return fixture::FieldRecord(record);
}

// A static text at x of the plane, with the tab index.
inline Bytes StaticRecord(const std::u16string& name, int32_t x, int32_t plane = 0, int32_t tab = 0) {
  return FieldRecord(kStaticKind, name, fixture::PlainStaticPart(), x, 5, 60, 20, plane, tab);
}

// A type-31 field at (10, 10) showing the named source window.
inline Bytes InternalRecord(const std::u16string& name, const std::u16string& source) {
  PartSpec spec;
  spec.source = source;
  return FieldRecord(CGroupField31::kControlType, name, Part(spec), 10, 10, 200, 100);
}

// A source window: one type-32 field holding the records.
inline Bytes InlineRecord(const std::vector<Bytes>& children) {
  PartSpec spec;
  spec.inlineFlag = 1;
  spec.children = windowfixtures::ListOf(children);
  return FieldRecord(CGroupField31::kInlineType, u"CONTENT", Part(spec), 0, 0, 200, 100);
}

inline Bytes Window(const std::u16string& name, const std::vector<Bytes>& fields) {
  fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
  spec.base.name = name;
  spec.base.x = 0, spec.base.y = 0, spec.base.width = 300, spec.base.height = 200;
  spec.clientWidth = 300, spec.clientHeight = 200;
  spec.statusBar = 0;
  spec.fieldList = windowfixtures::ListOf(fields);
  return fixture::WindowDescription(spec);
}

// The machine context: the fake's runs, and the descriptions it holds.
struct SourceContext : FakeContext {
  std::vector<std::pair<std::u16string, Bytes>> descriptions;
  CXError missing;
  int requests = 0;

  static uintptr_t Request(void* self, uintptr_t name, uintptr_t, uintptr_t destination, uintptr_t, uintptr_t,
                           uintptr_t) {
    auto* context = static_cast<SourceContext*>(static_cast<FakeContext*>(self));
    ++context->requests;
    for (const auto& [known, bytes] : context->descriptions)
      if (known == reinterpret_cast<const char16_t*>(name)) {
        reinterpret_cast<CBinaryStream*>(destination)->WriteBytes(bytes.data(), uint32_t(bytes.size()));
        return 0;
      }
    return reinterpret_cast<uintptr_t>(&context->missing);
  }
};

struct SourceTable {
  void* entries[240] = {};
  SourceTable() {
    for (size_t i = 0; i < 240; ++i) entries[i] = kTable.entries[i];
    entries[exec_context::kMachineRequest] = reinterpret_cast<void*>(&SourceContext::Request);
  }
};
inline const SourceTable kSourceTable;

class InternalWindowTest : public windowfixtures::WindowSuite {
 protected:
  static constexpr uint32_t kNotFound = 1319;
  void SetUp() override {
    WindowSuite::SetUp();
    context.table = kSourceTable.entries;
    context.missing.nLevel = 2;
    context.missing.nCode = kNotFound;
  }
  void TearDown() override {
    for (CWindow* window : windows) window->pCodeContext = nullptr;
    WindowSuite::TearDown();
  }
  void Give(const std::u16string& name, const Bytes& description) { context.descriptions.push_back({name, description}); }
  // The window loaded from the description, bound to the context, with its
  // system window made (and so the content of its internal fields).
  CWindow* Open(const Bytes& description, const std::u16string& name = u"WIN_Main") {
    uint32_t code = 0;
    CWindow* window = Load(description, &code);
    EXPECT_EQ(code, 0u);
    window->pszOpenName = name;
    window->pCodeContext = &context;
    EXPECT_TRUE(window->CreateSystemWindow(false));
    platform::ui::ShowWindow(window->hWnd(), platform::ui::SW_SHOW);
    platform::ui::RunUntilIdle();
    return window;
  }
  static CGroupField31* Internal(CWindow* window, const char16_t* name = u"IW") {
    return dynamic_cast<CGroupField31*>(window->pFindField(name));
  }
  SourceContext context;
};

}  // namespace internalwindow
