#pragma once
// Stand-ins for the control kinds of the later subsystems (the window of
// kind 1 and a plain field), built on the real field base, window objects
// and field list: they add only what a kind must give itself (its type
// code, its appearance with its part of the description, its value
// property). Tests install their creators in the control factory.
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "platform/ui/Testing.h"

namespace testkinds {

inline constexpr uint32_t kWindowKind = 1;
inline constexpr uint32_t kPlainKind = 4;
inline constexpr uint32_t kComboVariantKind = 70;

// Its part: a sized block {size, background colour, inset}.
class CTestAppearance final : public IFieldAppearance {
 public:
  bool bWrite(CBinaryStream& stream) noexcept override {
    return stream.WriteInt32(12) && stream.WriteInt32(background) && stream.WriteInt32(uint32_t(inset));
  }
  void Read(CBinaryStream& stream) noexcept override {
    const uint32_t start = stream.nPosition();
    const uint32_t size = stream.ReadInt32();
    background = stream.ReadInt32();
    inset = int32_t(stream.ReadInt32());
    EndRecord(stream, start, size);
  }
  void InnerRect(platform::ui::Rect& rect) noexcept override {
    rect = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
  }
  uint32_t nTextColour() noexcept override { return text; }
  uint32_t nBackColour() noexcept override { return background; }
  void SetTextColour(uint32_t colour) noexcept override { text = colour; }
  void SetBackColour(uint32_t colour) noexcept override { background = colour; }
  void Apply(CField&) noexcept override { ++applied; }

  uint32_t text = 0;
  uint32_t background = kNoColour;
  int32_t inset = 0;
  int applied = 0;
};

// The appearance part of a record written by the fixture kit.
inline std::vector<uint8_t> AppearancePart(uint32_t background, int32_t inset = 0) {
  std::vector<uint8_t> out;
  for (uint32_t word : {12u, background, uint32_t(inset)})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
  return out;
}

template <uint32_t kKind>
class CTestField : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return kKind; }
  MadeAppearance CreateAppearance() noexcept override { return new CTestAppearance; }
  CTestAppearance& Appearance() { return *static_cast<CTestAppearance*>(pAppearance); }
  int valueWrites = 0;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override {
    Value = *value;
    ++valueWrites;
    return this;
  }
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override {
    *out = Value;
    return this;
  }
};

using CPlainField = CTestField<kPlainKind>;

// The window of kind 1: a field that holds the field list of its window.
class CTestWindow final : public CTestField<kWindowKind>, public CWindowFieldList {
 public:
  ~CTestWindow() override { ClearFields(); }

 protected:
  CField* pOwnerField() noexcept override { return this; }
  void OwnerLearns(CField* field) noexcept override { field->pWindow = this; }
  void OwnerForgets(CField* field) noexcept override { field->pWindow = nullptr; }
};

// Gives a window field its top-level window (the window object of a later
// subsystem makes it); false when it cannot be made.
inline bool bOpenTopLevel(CField* window, platform::ui::Rect rect) {
  window->nDescX = rect.left, window->nDescY = rect.top;
  window->nDescWidth = window->nWidth = rect.Width();
  window->nDescHeight = window->nHeight = rect.Height();
  window->nCreateWindow(u"", 0x80000000u | 0x10000000u, rect.left, rect.top, rect.right, rect.bottom, 0, 0,
                        ControlsModuleHandle());
  return window->hWnd() != 0;
}

inline ::testing::AssertionResult NoPendingError() {
  std::unique_ptr<CXError, void (*)(CXError*)> pending(pTakePendingError(), [](CXError* e) { if (e) e->Release(); });
  if (!pending) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pending error " << pending->nCode;
}

// The pending error's number, taken out of its slot (0 for none).
inline uint32_t TakePendingCode() {
  CXError* pending = pTakePendingError();
  const uint32_t code = pending ? pending->nCode : 0;
  if (pending) pending->Release();
  return code;
}

// A started library with the stand-in kinds installed.
class KindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7700)), 1);
    TakePendingCode();
    SetKindCreator(kWindowKind, nCreateFieldOfKind<CTestWindow>);
    SetKindCreator(kPlainKind, nCreateFieldOfKind<CPlainField>);
    SetKindCreator(kComboVariantKind, nCreateFieldOfKind<CTestField<kComboVariantKind>>);
  }
  void TearDown() override {
    platform::ui::RunUntilIdle();
    for (uint32_t kind : {kWindowKind, kPlainKind, kComboVariantKind}) SetKindCreator(kind, nullptr);
    TakePendingCode();
    nEndControlsLibrary();
  }

  template <class Kind = CPlainField>
  Kind* Make(uint32_t kind = kPlainKind) {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(kind, &made), 0);
    return static_cast<Kind*>(pFieldOfInterface(made));
  }
};

}  // namespace testkinds
