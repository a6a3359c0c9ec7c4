#pragma once

namespace ob {

/// The engine's version, as the log's banner and recordings give it.
inline constexpr float ORBANE_VERSION = 4.25f;

/// Path-search expansions per step while a run is recorded or replayed: part
/// of what a recording of this version relies on, as the same budget finds
/// the same paths.
inline constexpr int RECORDED_PATH_EXPANSIONS = 2000;

}  // namespace ob
