/*
 * Drives the network manager over real TCP connections on loopback, with both ends living in the
 * test process. The fixture starts the engine, opens a listening port and registers a Probe that
 * records network events. Tests then open Peer sockets and poll the manager until something
 * happens, because its accept() and receive() return at once when nothing is there. Connections
 * are known by index, counted from 0 in the order they are taken, so a test must accept a peer
 * before it can send to it. The lifecycle tests at the end start and stop the engine themselves,
 * without the fixture.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventNetwork.h"
#include "events/EventStep.h"
#include "network/NetworkManager.h"
#include "support/Engine.h"
#include "support/Probe.h"

namespace {

ob::NetworkManager& network() { return ob::NetworkManager::getInstance(); }

// A plain client socket on loopback, outside the manager.
class Peer {
 public:
  // The connect blocks until the handshake is done, which the listening socket's queue completes
  // by itself. A Peer can therefore be built before the manager calls accept(), in the same
  // thread.
  explicit Peer(int port) : m_sock(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = connect(m_sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~Peer() { hangUp(); }

  // Clearing m_sock lets a test hang up early and the destructor run later without a second close,
  // which could hit a descriptor number already reused by another socket.
  void hangUp() {
    if (m_sock != -1) {
      ::close(m_sock);
      m_sock = -1;
    }
  }
  // What arrives until `bytes` have come (or `seconds` have passed).
  std::string read(std::size_t bytes, double seconds = 30) {
    // The text grows over repeated polls. The result is shorter than asked for after a timeout and
    // may be longer if more had already arrived, so callers compare the whole string.
    std::string text;
    obtest::waitFor([&] {
      drain(text);
      return text.size() >= bytes;
    }, seconds);
    return text;
  }
  // What has arrived by now, after a moment for anything in flight.
  std::string readAvailable() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string text;
    drain(text);
    return text;
  }
  bool write(const std::string& text) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process. A partial write also counts as failure.
    return ::send(m_sock, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

  bool connected = false;

 private:
  void drain(std::string& text) {
    char buffer[4096];
    ssize_t got = 0;
    // With MSG_DONTWAIT an empty socket gives -1 and a closed one gives 0. Both end the loop, so
    // the caller sees only the bytes, not whether the other side is still there.
    while ((got = recv(m_sock, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }

  int m_sock;
};

// Accepts until a connection arrives (the peer's connect may still be in flight).
int acceptOne() {
  int index = -1;
  // On a timeout the last -1 stays in index, so the caller's comparison fails there instead of
  // hanging.
  obtest::waitFor([&index] { return (index = network().accept()) != -1; });
  return index;
}

// Receives until something arrives on the connection (or it fails).
std::string receiveSome(int index) {
  char buffer[64] = {};
  long got = 0;
  // Zero means nothing has arrived yet, so polling goes on until a byte count or -1 comes back.
  // Failure and timeout both end as an empty string.
  obtest::waitFor([&] { return (got = network().receive(buffer, sizeof(buffer), index)) != 0; });
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

class NetworkTest : public obtest::EngineTest {
 protected:
  void SetUp() override {
    obtest::EngineTest::SetUp();
    // Asking for port 0 lets the system pick a free one, so runs don't collide over a fixed
    // number; the real port is read back for the peers to use.
    ASSERT_EQ(network().setServer("0"), 0);
    port = network().getServerPort();
    ASSERT_GT(port, 0);
    // Registered before any test accepts a connection, so the first event is recorded too.
    listener = new obtest::Probe("Listener");
    listener->registerInterest(ob::NETWORK_EVENT);
  }

  // (label, index) of each network event the listener heard.
  std::vector<std::pair<int, int>> heard() const {
    std::vector<std::pair<int, int>> events;
    for (const obtest::Received& seen : listener->events) {
      // In these tests label 0 goes with an accepted connection and label 2 with a closed one.
      if (seen.type == ob::NETWORK_EVENT) {
        events.emplace_back(seen.network_label, seen.socket_index);
      }
    }
    return events;
  }

  int port = 0;
  obtest::Probe* listener = nullptr;
};

TEST_F(NetworkTest, Accept_UpToTheMaximumWithAnEventEach) {
  // All four connect at once while three is the starting maximum. The fourth handshake still
  // succeeds, and that peer stays in the listener's queue.
  Peer a(port), b(port), c(port), d(port);
  EXPECT_EQ(acceptOne(), 0);
  EXPECT_EQ(acceptOne(), 1);
  EXPECT_EQ(acceptOne(), 2);
  ob::LogManager::getInstance().setLogLevel(20);
  EXPECT_EQ(network().accept(), -1);
  EXPECT_TRUE(obtest::logHasLine("NetworkManager::accept(): Won't check for new connetions since at max."));
  EXPECT_TRUE(obtest::logHasLine("\tUse NM.setMaxConnections() to change max."));
  EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));

  network().setMaxConnections(4);
  // Peer d has been queued since it was built, so raising the maximum is enough for it to be taken
  // as index 3.
  EXPECT_EQ(acceptOne(), 3);
  EXPECT_TRUE(network().isConnected(3));
  EXPECT_FALSE(network().isConnected(4));
}

TEST_F(NetworkTest, Accept_NobodyWaiting) {
  EXPECT_EQ(network().accept(), -1);
  // An index of -1 is legal here, unlike lower ones, which log a warning. Later tests use it to
  // check that nothing is left after their sole connection closes.
  EXPECT_FALSE(network().isConnected(-1));
}

TEST_F(NetworkTest, Send_ReachesThePeer) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  EXPECT_EQ(network().send("hello", 5, 0), 0);
  EXPECT_EQ(peer.read(5), "hello");
  ASSERT_TRUE(peer.write("back"));
  EXPECT_EQ(receiveSome(0), "back");
  char buffer[16] = {};
  // An open connection with nothing to read gives 0, not -1; receiveSome() depends on that
  // difference.
  EXPECT_EQ(network().receive(buffer, sizeof(buffer), 0), 0);
}

TEST_F(NetworkTest, Send_ToNoConnectionRefused) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  EXPECT_EQ(network().send("x", 1, 1), -1);
  EXPECT_TRUE(obtest::logHasLine("NetworkManager::send(): Error! Socket 1 not connected. Unable to send."));
  // The warning comes from isConnected(), which shows that send() checks its index through it
  // before touching a socket.
  EXPECT_EQ(network().send("x", 1, -3), -1);
  EXPECT_TRUE(obtest::logHasLine("NetworkManager::isConnected(): Warning! Sock less than -1."));
}

TEST_F(NetworkTest, Send_MoreThanMayWaitForAPeerThatNeverReads_ClosesTheConnection) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  // The peer never reads: the socket's buffers fill, and the rest may not wait.
  const std::vector<char> flood(64 * 1024 * 1024, 'x');
  // The flood is 64 * 1024 * 1024 = 67108864 bytes, four times the 16777216 that may wait. The
  // count in the log is the whole message, not what the socket left over.
  EXPECT_EQ(network().send(flood.data(), flood.size(), 0), -1);
  EXPECT_TRUE(obtest::logHasLine("NetworkManager::send(): Error! Socket 0 would have 67108864 bytes "
                                 "waiting, more than 16777216: closing it."));
  EXPECT_FALSE(network().isConnected(-1));
  EXPECT_EQ(heard().back(), (std::pair<int, int>{2, 0}));
}

// The peer reads nothing for a while, then slowly: what the socket cannot
// take waits, and every byte of every message arrives, in order.
TEST_F(NetworkTest, SlowReader_GetsEveryByteOfEveryMessageInOrder) {
  // 200 messages of 65536 bytes make 13107200, below the 16777216 limit on waiting bytes. Even if
  // the reader took nothing, no send would be refused for size.
  constexpr int MESSAGES = 200;
  constexpr std::size_t SIZE = 64 * 1024;
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  std::string received;
  // Reading needs its own thread because the main one is busy sending. The 300 ms pause lets the
  // socket's buffers fill so that data has to wait in the manager.
  std::thread reader([&peer, &received] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    received = peer.read(MESSAGES * SIZE, 120);
  });
  bool waited = false;
  for (int i = 0; i < MESSAGES; i++) {
    // Each message repeats one letter, so message 0 is all 'A', 1 all 'B' and 26 'A' again.
    // Swapped neighbours or a lost piece would show up in the slices compared below.
    const std::string message(SIZE, static_cast<char>('A' + i % 26));
    ASSERT_EQ(network().send(message.data(), message.size(), 0), 0) << "message " << i;
    waited = waited || network().getUnsentBytes(0) > 0;
  }
  EXPECT_TRUE(waited) << "the socket took everything at once: nothing was tested";
  // The game loop writes what waits, step after step.
  EXPECT_TRUE(obtest::waitFor([] {
    network().sendQueued();
    return network().getUnsentBytes(0) == 0;
  }, 120));
  // The reader writes to received without a lock, so it may be looked at only after the join.
  reader.join();
  ASSERT_EQ(received.size(), MESSAGES * SIZE);
  for (int i = 0; i < MESSAGES; i++) {
    ASSERT_EQ(received.substr(static_cast<std::size_t>(i) * SIZE, SIZE),
              std::string(SIZE, static_cast<char>('A' + i % 26)))
        << "message " << i;
  }
  EXPECT_EQ(obtest::logText().find("Warning"), std::string::npos);
}

TEST_F(NetworkTest, ZeroByteReceive_KeepsTheConnection) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  // A plain recv() with no room returns 0, the same value as for a closed stream. The manager must
  // not take this for a hang-up.
  char buffer[1];
  EXPECT_EQ(network().receive(buffer, 0, 0), 0);
  EXPECT_TRUE(network().isConnected(0));
  ASSERT_TRUE(peer.write("still here"));
  EXPECT_EQ(receiveSome(0), "still here");
}

TEST_F(NetworkTest, ManyPeersAtOnce_AllConnectWhileNobodyAccepts) {
  // A listen backlog of a few would leave the rest hanging.
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < 40; i++) {
    // Held by pointer because a copied Peer would share the descriptor and close it twice when the
    // vector grows.
    peers.push_back(std::make_unique<Peer>(port));
    ASSERT_TRUE(peers.back()->connected) << "peer " << i;
  }
}

// A host that never answers: a listener whose queue is full drops the
// handshake, as an address that does not exist would.
TEST_F(NetworkTest, Connect_HostThatNeverAnswers_GivesUpWithinTheTimeLimit) {
  const int full_listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(full_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(full_listener, 0), 0);
  socklen_t length = sizeof(address);
  // The bind asked for port 0, so the chosen port is filled into address here. The fillers below
  // connect with that same structure.
  getsockname(full_listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string full_port = std::to_string(ntohs(address.sin_port));
  // Fill the queue; nobody accepts.
  std::vector<int> fillers;
  for (int i = 0; i < 4; i++) {
    // Non-blocking, so the connects that find the queue full return at once instead of hanging the
    // test itself.
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fillers.push_back(sock);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(network().connect("127.0.0.1", full_port), -1);
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // Only the upper bound is checked, with five seconds of slack for a slow machine. The 110 in the
  // log line below is Linux's ETIMEDOUT.
  EXPECT_LT(spent.count(), ob::CONNECT_TIMEOUT_MS + 5000);
  EXPECT_TRUE(obtest::logHasLine("\t110 - Connection timed out")) << obtest::logText();
  for (int sock : fillers) {
    ::close(sock);
  }
  ::close(full_listener);
}

TEST_F(NetworkTest, Connect_NoSocketToBeHad_LogsTheRealReason) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlimit saved = limit;
  // Every descriptor taken: socket() itself fails.
  std::vector<int> taken;
  // A low soft limit makes the dup() loop run out after a few dozen descriptors. The saved limit
  // has to be put back, since it applies to the whole process.
  limit.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  for (int fd = 0; fd != -1;) {
    fd = dup(0);
    if (fd != -1) {
      taken.push_back(fd);
    }
  }
  EXPECT_EQ(network().connect("127.0.0.1", std::to_string(port)), -1);
  // Descriptors are given back before the log is checked, so that the check has some to work with.
  // Error 24 is EMFILE on Linux.
  for (int fd : taken) {
    ::close(fd);
  }
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(obtest::logHasLine("\t24 - Too many open files")) << obtest::logText();
}

TEST_F(NetworkTest, QueuedMessages_WaitForTheirStepInOrder) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  // The first message waits 100 steps and the second none, yet the second must not overtake it:
  // order within a connection wins over the delay.
  ASSERT_EQ(network().queueMessage("late-", 5, 0, 100), 0);
  ASSERT_EQ(network().queueMessage("early", 5, 0, 0), 0);

  // The loop sends what is due after each step's world update.
  std::vector<std::pair<int, std::string>> arrivals;
  obtest::Probe stepper("Stepper");
  stepper.setSolidness(ob::SPECTRAL);
  stepper.registerInterest(ob::STEP_EVENT);
  stepper.on_event = [&](obtest::Probe&, const ob::Event* p_event) {
    const int step = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
    if (step == 99) {
      arrivals.emplace_back(step, peer.readAvailable());
    }
    // What is due at step 100 leaves after that step's update, so the handler of step 101 is the
    // first that can count on it. Reading 10 bytes covers both messages, 5 + 5.
    if (step == 101) {
      arrivals.emplace_back(step, peer.read(10));
    }
    if (step == 101) {
      ob::GameManager::getInstance().setGameOver();
    }
  };
  // An empty sleep function lets the hundred steps run without waiting for real time. run()
  // returns because the handler sets game over at step 101.
  ob::GameManager::getInstance().setSleepFunction([](int) {});
  ob::GameManager::getInstance().run();
  EXPECT_EQ(arrivals, (std::vector<std::pair<int, std::string>>{{99, ""}, {101, "late-early"}}));
  EXPECT_EQ(network().getQueueLength(0), 0);
}

TEST_F(NetworkTest, Close_OneConnectionRenumbersTheRest) {
  Peer a(port), b(port), c(port);
  ASSERT_EQ(acceptOne(), 0);
  ASSERT_EQ(acceptOne(), 1);
  ASSERT_EQ(acceptOne(), 2);
  // Drops the three accept events, so that heard() below holds just the close.
  listener->events.clear();
  EXPECT_EQ(network().close(0), 0);
  EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(network().getNumConnections(), 2);
  // With index 0 gone, b moves from 1 to 0 and c from 2 to 1. An index kept across a close may
  // therefore name another peer.
  ASSERT_EQ(network().send("to-b", 4, 0), 0);
  ASSERT_EQ(network().send("to-c", 4, 1), 0);
  EXPECT_EQ(b.read(4), "to-b");
  EXPECT_EQ(c.read(4), "to-c");
  EXPECT_EQ(a.readAvailable(), "");
}

TEST_F(NetworkTest, Close_BadIndexTouchesNothing) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  EXPECT_EQ(network().close(5), -1);
  EXPECT_EQ(network().close(-2), -1);
  EXPECT_EQ(network().getNumConnections(), 1);
}

TEST_F(NetworkTest, PeerHangsUp_SendClosesTheConnectionWithoutASignal) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  peer.hangUp();
  // The first send may still be taken; the peer's reset then fails the next.
  int result = 0;
  // Polling stops as soon as the connection is gone, so result keeps the value of the very send
  // that closed it. A SIGPIPE would have ended the process before that.
  obtest::waitFor([&result] {
    result = network().send("anyone?", 7, 0);
    return !network().isConnected(0);
  });
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(network().isConnected(-1));
  EXPECT_EQ(heard().back().first, 2);
}

TEST_F(NetworkTest, PeerHangsUp_ReceiveClosesTheConnection) {
  Peer peer(port);
  ASSERT_EQ(acceptOne(), 0);
  peer.hangUp();
  char buffer[8];
  long got = 0;
  // The end of the stream is reported as -1, since 0 already stands for nothing to read yet.
  obtest::waitFor([&] { return (got = network().receive(buffer, sizeof(buffer), 0)) != 0; });
  EXPECT_EQ(got, -1);
  EXPECT_FALSE(network().isConnected(-1));
}

TEST_F(NetworkTest, Connect_AsAClientToAServer) {
  // The manager plays both ends here: the outgoing connection takes index 0 and the incoming one
  // index 1, from the same numbering.
  const int index = network().connect("localhost", std::to_string(port));
  ASSERT_EQ(index, 0);
  EXPECT_EQ(acceptOne(), 1);
  ASSERT_EQ(network().send("ping", 4, 0), 0);
  EXPECT_EQ(receiveSome(1), "ping");
  EXPECT_EQ(network().connect("localhost", "1"), -1);
}

TEST_F(NetworkTest, Interest_OnlyTheNetworkTypes) {
  obtest::Probe p;
  EXPECT_EQ(p.registerInterest(ob::CUSTOM_NETWORK_EVENT), 0);
  EXPECT_FALSE(network().isValid("ob-step"));
  EXPECT_TRUE(obtest::logHasLine("NetworkManager::isValid(): Error! NetworkManager does not handle ob-step."));
}

TEST(NetworkLifecycleTest, NetworkingOff_ManagerNeitherStartedNorStopped) {
  ASSERT_EQ(obtest::startEngine("headless:true,networking:false"), 0);
  EXPECT_FALSE(network().isStarted());
  ob::LogManager::getInstance().setLogLevel(1);
  obtest::stopEngine();
  // Searches the log after the shutdown, so a line from either the start or the stop would be
  // found.
  EXPECT_EQ(obtest::logText().find("Network manager"), std::string::npos);
}

TEST(NetworkLifecycleTest, NetworkingOn_StartedAndStopped) {
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  EXPECT_TRUE(network().isStarted());
  obtest::stopEngine();
  EXPECT_FALSE(network().isStarted());
  EXPECT_FALSE(network().isServer());
}

}  // namespace
