#pragma once
// The receive thread of a server connection: it reads every frame the
// server sends, checks it, and hands an answer to the request waiting on
// its slot or a server message to a pooled worker. Any failure ends the
// thread after every pending request of the connection received the
// error, which the connection keeps for later requests.
#include <atomic>
#include <cstdint>

class CFrameBuffer;
class CServerConnection;
class CServerFile;
class CXError;

class CReceiveLoop {
 public:
  // The thread's body.
  static void ReceiveThreadMain(CServerConnection* connection);

 private:
  struct SReceiveState {
    uint16_t code = 0;
    uint32_t payloadLength = 0;
    uint8_t slot = 0;
    uint32_t payloadCheck = 0;
    bool answerHasWait = false;
    bool eligible = false;
    CServerFile* target = nullptr;  // one reference, for the frame being read
  };

  explicit CReceiveLoop(CServerConnection& connection) noexcept : m_connection(connection) {}
  void ReceiveLoop();
  bool ReceiveHeader();
  bool ReceivePacket(CFrameBuffer* buffer);
  void HandOnServerMessage();
  void FailPendingRequests(const CXError& error);
  void FailWithFrameError(uint32_t line, bool drop);
  // Gives the frame's target back; true when that ended the connection.
  bool bClearTargetEndedConnection() noexcept;
  bool bStopAsked();

  CServerConnection& m_connection;
  SReceiveState m_state;
  std::atomic<bool>* m_alive = nullptr;
};

// The text of the detail lines the loop adds to failures.
inline constexpr const char16_t* kReceiveHeaderPlace = u"GetHeader";
inline constexpr const char16_t* kReceivePacketPlace = u"GetPacket";
