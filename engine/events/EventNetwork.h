#pragma once

#include "events/Event.h"

namespace ob {

/// "ob-network".
inline const std::string NETWORK_EVENT = "ob-network";
/// Names objects may register for; nothing in the engine sends them.
inline const std::string NETWORK_CREATE_EVENT = "ob-network-create";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string NETWORK_DELETE_EVENT = "ob-network-delete";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string NETWORK_SYNC_EVENT = "ob-network-sync";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string NETWORK_GAME_OVER_EVENT = "ob-network-game-over";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string KEYBOARD_NETWORK_EVENT = "ob-keyboard-network";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string MOUSE_NETWORK_EVENT = "ob-mouse-network";
/// Reserved, like NETWORK_CREATE_EVENT.
inline const std::string CUSTOM_NETWORK_EVENT = "ob-custom-network";

/// True for the eight names the network manager delivers.
bool isNetworkEventType(const std::string& event_type);

/// The labels of network events.
enum NetworkLabel : int {
  NETWORK_UNDEFINED = -1,  ///< Not set.
  NETWORK_ACCEPT = 0,      ///< A connection was accepted.
  NETWORK_GAME_1 = 1,      ///< Free for games.
  NETWORK_CLOSE = 2,       ///< A connection was closed.
  NETWORK_GAME_3 = 3,      ///< Free for games.
};

/// A connection accepted (NETWORK_ACCEPT) or closed (NETWORK_CLOSE).
class EventNetwork : public Event {
 public:
  /// An event with this label (see setLabel).
  explicit EventNetwork(int label = NETWORK_UNDEFINED);

  /// Accepts -1 to 3; anything else is logged and stored as -1.
  void setLabel(int label);
  /// 0 accepted, 2 closed; 1 and 3 are free for games; -1 undefined.
  NetworkLabel getLabel() const;
  /// The connection concerned.
  void setSocketIndex(int socket_index);
  /// The connection concerned.
  int getSocketIndex() const;
  /// Free for the sender.
  void setValue(int value);
  /// Free for the sender.
  int getValue() const;

 private:
  int m_label;
  int m_socket_index;
  int m_value;
};

}  // namespace ob
