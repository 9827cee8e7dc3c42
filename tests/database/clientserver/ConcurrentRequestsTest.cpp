// Many threads on one shared connection: every answer reaches the request
// that waits for it, also when the server answers out of order.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "database/clientserver/messages/MessageBuffer.h"
#include <memory>
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

// Request 20 answers the number a it was sent.
uint32_t Echo(CServerConnection& connection, uint32_t a) {
  // Message and result are locals of the calling thread, so concurrent calls have nothing in
  // common but the connection.
  CMessageBuffer msg;
  uint32_t result = 0;
  connection.nSendServerDefinition(u"echo", a, 0, 0, nullptr, nullptr, nullptr, &result, msg);
  return result;
}

// Threads with small stacks, so that 64 of them fit the 32-bit address
// space beside the sanitizer's own.
class CSmallThread {
 public:
  // The new thread gets this as its argument and uses m_body through it, so the object must stay
  // at one address while the thread runs. That is why the test keeps these threads behind
  // unique_ptr: a growing vector then moves pointers, not threads.
  explicit CSmallThread(std::function<void()> body) : m_body(std::move(body)) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    m_started = pthread_create(&m_thread, &attributes, &Run, this) == 0;
    pthread_attr_destroy(&attributes);
  }
  ~CSmallThread() { Join(); }
  // Clearing m_started makes a second call harmless: the test joins by hand and the destructor
  // joins again. It also makes bStarted() false afterwards, so ask that first.
  void Join() {
    if (m_started) pthread_join(m_thread, nullptr);
    m_started = false;
  }
  bool bStarted() const { return m_started; }

 private:
  static void* Run(void* self) {
    static_cast<CSmallThread*>(self)->m_body();
    return nullptr;
  }
  std::function<void()> m_body;
  pthread_t m_thread{};
  bool m_started = false;
};

TEST_F(ClientServerTest, SixtyFourThreadsShareOneConnection) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection& connection = *entry->pConnection();
  std::atomic<uint32_t> wrong{0}, done{0};
  std::vector<std::unique_ptr<CSmallThread>> threads;
  for (uint32_t t = 0; t < 64; ++t)
    threads.push_back(std::make_unique<CSmallThread>([&, t] {
      CServerConnection* shared = pOpenServerConnection(Wide(server.Address()), nullptr);
      if (shared != &connection) ++wrong;
      for (uint32_t i = 0; i < 8; ++i) {
        // The numbers never overlap between threads: thread 3 sends 3000 to 3007, thread 4 starts
        // at 4000. An answer handed to the wrong waiter therefore shows up as a wrong number.
        const uint32_t a = t * 1000 + i;
        if (Echo(*shared, a) != a) ++wrong;
        ++done;
      }
      ReleaseServerConnection(shared);
    }));
  for (auto& thread : threads) {
    EXPECT_TRUE(thread->bStarted());
    thread->Join();
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(done, 64u * 8u);
  // The entry and 64 threads opened the same address, yet the server saw one session.
  EXPECT_EQ(server.nSessions(), 1u);
}

TEST_F(ClientServerTest, AnswersOutOfOrderReachTheirRequests) {
  protocoltest::SServerOptions options;
  // Matches the six threads below, each of which sends a single echo, numbered 500 to 505.
  options.reverseBatch = 6;
  auto& server = StartServer(options);
  CServerFile* entry = pOpenEntry(server.Address());
  std::atomic<uint32_t> wrong{0};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      if (Echo(*entry->pConnection(), 500 + t) != 500 + t) ++wrong;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace cstest
