// Duel: two players over the network, each moving their own figure with the
// arrow keys and seeing the other's. One starts as the host, the other joins:
//   duel host [PORT]
//   duel join [HOST [PORT]]
// Each step every side sends its figure as an object record and applies the
// records that came from the other side.
#include <cstdio>
#include <string>

#include "Avatar.h"
#include "Link.h"
#include "core/GameManager.h"
#include "network/NetworkManager.h"
#include "resources/ResourceManager.h"

int main(int argc, char** argv) {
  const std::string role = argc > 1 ? argv[1] : "";
  if (role != "host" && role != "join") {
    std::fprintf(stderr, "usage: %s host [PORT] | join [HOST [PORT]]\n", argv[0]);
    return 2;
  }
  const bool host = role == "host";
  const std::string peer = !host && argc > 2 ? argv[2] : "localhost";
  const std::string port = argc > (host ? 2 : 3) ? argv[host ? 2 : 3] : ob::DEFAULT_PORT;

  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {  // with networking on, the default
    game.shutDown();
    return 1;
  }
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  resources.loadSprite("sprites/host-spr.txt", "host");
  resources.loadSprite("sprites/guest-spr.txt", "guest");

  // The game loop accepts a connection by itself once the manager listens.
  if (host && ob::NetworkManager::getInstance().setServer(port) != 0) {
    game.shutDown();
    return 1;
  }
  auto* p_mine = new Avatar(host ? "host" : "guest", ob::Vector(host ? 20.0f : 60.0f, 12));
  auto* p_theirs = new Avatar("", ob::Vector(-10, -10));  // filled in by records
  new Link(p_mine, p_theirs, host ? "" : peer, port);
  game.run();
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
