#pragma once
// The trace channel of the virtual machine: lines of the language's trace
// functions go to the trace window, to a text file, to both or nowhere; the
// debugger link, when active, also receives every line.
#include <cstdint>
#include <string>

class CXError;

// The trace window served by a component of the virtual machine.
class ITraceWindow {
 public:
  // Makes the component available and opens the window.
  virtual bool bOpen(bool keepAfterEnd, CXError& error) noexcept = 0;
  virtual bool bWrite(const std::u16string& text, CXError& error) noexcept = 0;

 protected:
  ~ITraceWindow() = default;
};

class ITraceListener {
 public:
  virtual void Trace(const std::u16string& text) noexcept = 0;

 protected:
  ~ITraceListener() = default;
};

// Set-up flags.
enum : uint32_t {
  kTraceWindowDefault = 0x1,
  kTraceOff = 0x2,
  kTraceFile = 0x4,
  kTraceWindow = 0x8,
  kTraceNewFile = 0x10,
  kTraceWindowKept = 0x1000,
};

class CTraceChannel {
 public:
  bool bSetupTrace(uint32_t flags, const std::u16string& fileName, CXError& error);
  // Writes one line.
  bool bTrace(const std::u16string& text, CXError& error);
  // Appends a line to the trace file (UTF-8 with CR LF after a byte-order
  // mark; in text mode 8-bit text and LF, where a file that cannot be opened
  // is no error). Without text the file is only created.
  bool bWriteTraceFile(const std::u16string* text, bool textMode, CXError& error);

  // The machine runs without trace window: window output is dropped.
  bool withoutWindow = false;
  // Option mode of the running context: 1 and 2 append lines in text mode.
  uint32_t optionMode = 0;
  std::u16string projectName;
  ITraceWindow* window = nullptr;
  ITraceListener* debugger = nullptr;

  int32_t nMode() const noexcept { return m_mode; }
  const std::u16string& FileName() const noexcept { return m_fileName; }

 private:
  int32_t m_mode = 0;
  std::u16string m_fileName;
};
