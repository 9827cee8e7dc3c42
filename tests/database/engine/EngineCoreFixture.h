#pragma once
// A device root with the program folder \App, an engine manager and its
// contexts, and an analysis of two tables written by the fixture kit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tools/fixturekit/AnalysisWriter.h"

class EngineCoreTest : public DeviceRootTest {
 protected:
  // The 32-bit integer a binary value holds; -1 for a value of another
  // type or size.
  static int32_t StoredInt32(const CTypedValue& value) {
    const void* bytes = nullptr;
    uint32_t size = 0;
    int32_t stored = -1;
    if (value.nLowType() == kTypeBuffer && !IsFailure(const_cast<CTypedValue&>(value).nGetContentPtr(&bytes)) &&
        !IsFailure(value.nGetDataSize(&size)) && size == sizeof(stored))
      std::memcpy(&stored, bytes, size);
    return stored;
  }
  static fixture::AnalysisFile Table(const char16_t* name, const char16_t* physical,
                                     std::vector<const char16_t*> items) {
    fixture::AnalysisFile file;
    file.name = name;
    file.physicalName = physical;
    for (const char16_t* item : items) {
      fixture::AnalysisItem column;
      column.name = item;
      column.type = 5;
      column.size = 4;
      file.items.push_back(column);
    }
    return file;
  }
  // Customer (cust: Quantity) and Stock (stock: Amount, Price).
  static fixture::AnalysisSpec Shop() {
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    spec.files = {Table(u"Customer", u"cust", {u"Quantity"}), Table(u"Stock", u"stock", {u"Amount", u"Price"})};
    return spec;
  }
  static CAnalysis* pOpen(const fixture::AnalysisSpec& spec) {
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    CXError error;
    CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\shop.wdd", &error);
    EXPECT_NE(analysis, nullptr) << error.nCode;
    return analysis;
  }
  CDatabaseContext* pContextWith(const fixture::AnalysisSpec& spec) {
    CDatabaseContext* context = manager_.pCreateContext();
    CAnalysis* analysis = pOpen(spec);
    context->Core().SetAnalysis(analysis);
    analysis->Release();
    return context;
  }
  // A declared description of one 4-byte item.
  static CFileDescription* pDeclared(const char16_t* name, const char16_t* shortCode, const char16_t* physical) {
    auto* description = new CFileDescription();
    description->SetName(name);
    description->SetShortCode(shortCode);
    description->SetPhysicalName(physical);
    auto* item = new CItemDescription(u"Value", 5, 4);
    description->AddItem(item);
    item->Release();
    description->FinishLayout();
    return description;
  }
  // The engine error the call raises (code 0 when it raises none).
  static CXError Raised(const std::function<void()>& call) {
    CXError caught;
    try {
      call();
    } catch (_CXErrorModule7& error) {
      caught.CopyFrom(error.Error());
    }
    return caught;
  }
  static std::u16string Info(const CXError& error, int32_t id) {
    const char16_t* text = nullptr;
    return error.bGetInfoItem(id, &text) && text ? text : u"";
  }

  CEngineManager manager_;
};
