// The series and extra data of a chart field: live objects of the chart,
// stored blocks waiting for a chart, and their stored form.
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/values/Int32Value.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/chart/ChartFieldBase.h"

namespace {

constexpr int32_t kNamedSeriesKind = 36;
constexpr int32_t kElementRequestSize = 20;

// A live object's stored form: its length and bytes (length 0 for none).
bool bWriteObject(CBinaryStream& stream, CChartSeries* object) noexcept {
  uint32_t length = 0;
  uint8_t* buffer = nullptr;
  if (!object || !object->bSerialise(&length, &buffer) || !buffer) return stream.WriteInt32(0);
  const bool ok = stream.WriteInt32(length) && stream.WriteBytes(buffer, length);
  object->FreeBuffer(buffer);
  return ok;
}

}  // namespace

bool CChartFieldBase::bSyncSeries(bool fromChart) noexcept {
  if (!chart_) return false;
  if (fromChart) {
    ClearSeries();
    const uint32_t count = chart_->nSeriesCount();
    for (uint32_t i = 0; i < count; ++i) series_.push_back(chart_->pSeriesAt(i));
    SetExtra(chart_->pExtra());
    return true;
  }
  PushPendingData();
  bool ok = chart_->bClearSeries();
  for (uint32_t i = 0; i < series_.size(); ++i)
    if (series_[i]) chart_->SetSeries(i, series_[i]);
  if (extra_)
    chart_->SetExtra(extra_);
  else
    SetExtra(chart_->pExtra());
  return ok;
}

void CChartFieldBase::PushPendingData() noexcept {
  AcquireFactory();
  if (chart_) chart_->SetContext(pFirstContext(), pSecondContext());
  PrepareSeriesContext();
  if (!factory_) return;
  for (Block& block : pending_) {
    CChartSeries* series = factory_->pBuildSeries(block.bytes, block.size, nullptr, chart_, nullptr);
    series_.push_back(series);
    std::free(block.bytes);
  }
  pending_.clear();
  if (pendingExtra_.size != 0) {
    SetExtra(nullptr);
    SetExtra(factory_->pBuildExtra(pendingExtra_.bytes, pendingExtra_.size, nullptr, chart_, nullptr));
    std::free(pendingExtra_.bytes);
    pendingExtra_ = {nullptr, 0};
  }
}

bool CChartFieldBase::bWriteSeries(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(uint32_t(series_.size() + pending_.size()));
  for (CChartSeries* series : series_) ok = bWriteObject(stream, series) && ok;
  for (const Block& block : pending_)
    ok = stream.WriteInt32(block.size) && (block.size == 0 || stream.WriteBytes(block.bytes, block.size)) && ok;
  return ok;
}

bool CChartFieldBase::bWriteExtra(CBinaryStream& stream) noexcept {
  if (extra_) return bWriteObject(stream, extra_);
  if (pendingExtra_.size != 0)
    return stream.WriteInt32(pendingExtra_.size) && stream.WriteBytes(pendingExtra_.bytes, pendingExtra_.size);
  return stream.WriteInt32(0);
}

bool CChartFieldBase::bReadBlock(CBinaryStream& stream, Block* block) noexcept {
  *block = {nullptr, 0};
  const uint32_t size = stream.ReadInt32();
  // A block is read only when all its bytes are present.
  if (stream.bReadPastEnd() || size > stream.nSize() - stream.nPosition()) return false;
  if (size == 0) return true;
  block->bytes = static_cast<uint8_t*>(std::malloc(size));
  if (!block->bytes) return stream.bSetPosition(stream.nPosition() + size);  // kept as an empty block
  block->size = size;
  if (stream.ReadBytes(block->bytes, size)) return true;
  std::free(block->bytes);
  *block = {nullptr, 0};
  return false;
}

bool CChartFieldBase::bReadSeriesBlocks(CBinaryStream& stream) noexcept {
  const uint32_t count = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    Block block;
    if (!bReadBlock(stream, &block)) return false;
    pending_.push_back(block);
  }
  return true;
}

bool CChartFieldBase::bReadExtraBlock(CBinaryStream& stream) noexcept {
  Block block;
  if (!bReadBlock(stream, &block)) return false;
  std::free(pendingExtra_.bytes);
  pendingExtra_ = block;
  return true;
}

std::vector<uint8_t> CChartFieldBase::ExportState() noexcept {
  if (chart_) bSyncSeries(true);
  if (pendingExtra_.size == 0 && !extra_) {
    AcquireFactory();
    if (factory_) SetExtra(factory_->pNewExtra());
  }
  CBinaryStream stream;
  if (!bWriteSeries(stream) || !bWriteExtra(stream)) return {};
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

bool CChartFieldBase::bImportState(const uint8_t* block, uint32_t length) noexcept {
  if (!chart_) FreePending();
  ClearSeries();
  CBinaryStream stream;
  if (length != 0 && (!stream.WriteBytes(block, length) || !stream.bSetPosition(0))) return false;
  const bool ok = bReadSeriesBlocks(stream) && bReadExtraBlock(stream);
  if (!ok) {
    // A damaged block leaves nothing of itself behind.
    FreePending();
    std::free(pendingExtra_.bytes);
    pendingExtra_ = {nullptr, 0};
  }
  if (chart_) bSyncSeries(false);
  return ok;
}

ILanguageObject* CChartFieldBase::pGetElement(int32_t number, CXError* error) noexcept {
  CTypedValue value;
  value.SetInt32(number);
  return GetElement(value, error);
}

ILanguageObject* CChartFieldBase::GetElement(CTypedValue& value, CXError* error) noexcept {
  const uint8_t type = value.nLowType();
  if (nChartKind == kNamedSeriesKind && !(type >= 2 && type <= 15)) return pSeriesByName(value);
  int32_t index = 0;
  bInt32Of(value, &index);
  auto refuse = [&]() -> ILanguageObject* {
    if (error) RaiseControlsError(error, kErrNoSuchRow, index, pszGetName(), int32_t(series_.size()));
    return nullptr;
  };
  if (!chart_ || index < 1) return refuse();
  bSyncSeries(true);
  if (uint32_t(index) > series_.size() || !series_[index - 1]) {
    if (bContainerCheck()) return refuse();
    const int32_t request[kElementRequestSize / 4] = {kElementRequestSize, 0, 0, 0, 0};
    CChartSeries* made = chart_->pNewElement(uint32_t(index - 1), request);
    if (!made) return refuse();
    made->Release();
    bSyncSeries(true);
    if (uint32_t(index) > series_.size() || !series_[index - 1]) return refuse();
  }
  CChartSeries* series = series_[index - 1];
  series->AddRef();
  return series->pLanguageObject();
}

ILanguageObject* CChartFieldBase::pSeriesByName(CTypedValue& value) noexcept {
  const std::u16string name = TextOf(&value);
  if (name.empty() || !chart_) return nullptr;
  CChartSeries* series = chart_->pSeriesNamed(name.c_str());
  if (!series) return nullptr;
  ILanguageObject* object = series->pLanguageObject();
  series->Release();
  return object;
}
