// The game manager is the conductor. It owns the order in which the other
// managers start and stop (one table below), the game loop and its clock,
// the step count, the random seed and the run's exit status. Each step it
// sends the step event, shows the last frame, has the input manager deliver
// input, the world update and draw, the network send what is due and the
// path manager search, then sleeps out the frame. It reads frame_time,
// real_time, random_seed, networking, stats and log_level from the
// configuration; a recording's session gives the seed when one is replayed.
#include "core/GameManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventRouting.h"
#include "core/LogManager.h"
#include "core/StopSignals.h"
#include "display/DisplayManager.h"
#include "display/StatsOverlay.h"
#include "display/ViewObject.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventNetwork.h"
#include "events/EventStep.h"
#include "events/EventText.h"
#include "input/InputManager.h"
#include "network/NetworkManager.h"
#include "paths/PathManager.h"
#include "resources/ResourceManager.h"
#include "world/Box.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

void systemSleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The configuration has already refused any other name.
ViewObjectLocation statsCornerOf(const std::string& name) {
  if (name == STATS_TOP_RIGHT) {
    return TOP_RIGHT;
  }
  if (name == STATS_BOTTOM_LEFT) {
    return BOTTOM_LEFT;
  }
  return name == STATS_BOTTOM_RIGHT ? BOTTOM_RIGHT : TOP_LEFT;
}

bool always() { return true; }

bool networking() { return Config::getInstance().getNetworking(); }

// Flushes every log line while it lives: a manager that takes the process
// down while starting must not take the lines before it along.
class FlushDuringStartUp {
 public:
  explicit FlushDuringStartUp(LogManager& log) : m_log(log), m_was_flushing(log.getFlush()) {
    m_log.setFlush(true);
  }
  ~FlushDuringStartUp() { m_log.setFlush(m_was_flushing); }
  FlushDuringStartUp(const FlushDuringStartUp&) = delete;
  FlushDuringStartUp& operator=(const FlushDuringStartUp&) = delete;

 private:
  LogManager& m_log;
  bool m_was_flushing;
};

// The managers the game manager runs, in start-up order.
struct Service {
  Manager& (*get)();
  bool (*wanted)();
  const char* started;
  const char* start_failed;
  const char* stopped;
};

const Service SERVICES[] = {
    {[]() -> Manager& { return DisplayManager::getInstance(); }, always, "Display manager started.",
     "GameManager::startUp(): Error! Starting display manager.", "Display manager stopped"},
    {[]() -> Manager& { return InputManager::getInstance(); }, always, "Input manager started.",
     "GameManager::startUp(): Error! Starting input manager.", "Input manager stopped"},
    {[]() -> Manager& { return NetworkManager::getInstance(); }, networking,
     "Network manager started.", "GameManager::startUp(): Error! Starting network manager.",
     "Network manager stopped"},
    {[]() -> Manager& { return ResourceManager::getInstance(); }, always,
     "Resource manager started.", "GameManager::startUp(): Error! Starting resource manager.",
     "Resource manager stopped"},
    {[]() -> Manager& { return WorldManager::getInstance(); }, always, "World manager started.",
     "GameManager::startUp(): Error starting world manager.", "World manager stopped"},
    {[]() -> Manager& { return PathManager::getInstance(); }, always, "Path manager started.",
     "GameManager::startUp(): Error starting path manager.", "Path manager stopped"},
};

}  // namespace

Manager& managerFor(const std::string& event_type) {
  switch (delivererOf(event_type)) {
    case Deliverer::GAME:
      return GameManager::getInstance();
    case Deliverer::INPUT:
      return InputManager::getInstance();
    case Deliverer::NETWORK:
      return NetworkManager::getInstance();
    case Deliverer::AUTOMATIC:
    case Deliverer::WORLD:
      break;
  }
  // The world refuses the automatic types with its reason.
  return WorldManager::getInstance();
}

GameManager::GameManager()
    : m_game_over(false),
      m_frame_time(0),
      m_step_count(0),
      m_total_steps(0),
      m_real_time(true),
      m_exit_status(0),
      m_cant_keep_up(0),
      m_stats_key(NO_KEY),
      m_stats_corner(TOP_LEFT),
      m_sleep(systemSleep) {
  setType("GameManager");
  LogManager::getInstance().setStepSource([] { return GameManager::getInstance().getStepCount(); });
}

GameManager::~GameManager() = default;

bool GameManager::isValid(const std::string& event_type) const {
  return delivererOf(event_type) == Deliverer::GAME;
}

int GameManager::startUp() {
  LogManager& log = LogManager::getInstance();
  if (alreadyStarted()) {
    return -1;
  }
  const FlushDuringStartUp flush(log);
  Config& config = Config::getInstance();
  config.loadConfig("");
  log.setLogLevel(config.getLogLevel());

  if (log.startUp() != 0) {
    // Its reason went to the standard error stream already: no file is open.
    log.writeLog("GameManager::startUp(): Error! Starting log manager.");
    return -1;
  }
  const std::string stars(52, '*');
  log.writeLog("%s", stars.c_str());
  log.writeLog("** Orbane version %.2f **", static_cast<double>(ORBANE_VERSION));
  log.writeLog("** Game engine started **");
  log.writeLog("%s", stars.c_str());
  config.writeSettings();
  // Read before the log opened: said now, once.
  for (const std::string& problem : config.getProblems()) {
    log.writeLog("%s", problem.c_str());
  }

  std::error_code error;
  const std::string directory = std::filesystem::current_path(error).string();
  log.writeLog(LOG_NOTICE, "Working directory:");
  log.writeLog(LOG_NOTICE, "  %s", error ? "(not known)" : directory.c_str());
  log.writeLog(LOG_NOTICE, "Log Manager started.");

  m_frame_time = config.getFrameTime();
  m_real_time = config.getRealTime();
  m_exit_status = 0;
  m_cant_keep_up = 0;
  m_total_steps = 0;
  log.writeLog(LOG_MANAGERS, "GameManager::startUp(): frame time is %d milliseconds", m_frame_time);
  // Before the display: a terminal takes them over while it is open.
  if (config.getSignals()) {
    StopSignals::install();
  }

  if (startManagers() != 0) {
    return -1;
  }
  setUpWorld();
  seedRandom();

  showStats(config.getStats());
  setStatsCorner(statsCornerOf(config.getStatsCorner()));
  setGameOver(false);
  Manager::startUp();
  log.writeLog(LOG_NOTICE, "GameManager successfully started.");
  return 0;
}

int GameManager::startManagers() {
  const LogManager& log = LogManager::getInstance();
  for (const Service& service : SERVICES) {
    if (!service.wanted()) {
      continue;
    }
    const long lines_before = log.getLinesWritten();
    if (service.get().startUp() != 0) {
      // The manager's own lines say why; a player at a terminal sees them
      // too, not only whoever opens the log.
      std::vector<std::string> reasons = log.getRecentUnconditional(log.getLinesWritten() - lines_before);
      if (reasons.empty()) {
        reasons.emplace_back(service.start_failed);
      }
      log.writeLog("%s", service.start_failed);
      for (const std::string& reason : reasons) {
        std::fprintf(stderr, "%s\n", reason.c_str());
      }
      return -1;
    }
    log.writeLog(LOG_NOTICE, "%s", service.started);
  }
  return 0;
}

void GameManager::setUpWorld() {
  const DisplayManager& display = DisplayManager::getInstance();
  const Box world(Vector(0, 0), static_cast<float>(display.getHorizontalChars()),
                  static_cast<float>(display.getVerticalChars()));
  WorldManager& world_manager = WorldManager::getInstance();
  world_manager.setBoundary(world);
  world_manager.setView(world);
  world_manager.setViewSlack(Vector(0.33333334f, 0.33333334f));
}

// The run's seed is its recording's: the input manager chose it when it
// opened the run's record and replay.
void GameManager::seedRandom() {
  if (const int seed = InputManager::getInstance().getSession().getSeed(); seed != -1) {
    LogManager::getInstance().writeLog(LOG_MOVES, "GameManager()::startUp(): srand() seed with %d", seed);
    std::srand(static_cast<unsigned>(seed));
  }
}

void GameManager::shutDown() {
  LogManager& log = LogManager::getInstance();
  setGameOver(true);
  for (int i = static_cast<int>(std::size(SERVICES)) - 1; i >= 0; i--) {
    const Service& service = SERVICES[i];
    if (service.wanted() && service.get().isStarted()) {
      service.get().shutDown();
      log.writeLog(LOG_NOTICE, "%s", service.stopped);
    }
  }
  StopSignals::uninstall();
  log.writeLog("%s", std::string(52, '*').c_str());
  log.writeLog("** Game engine stopped **");
  if (log.isStarted()) {
    log.shutDown();
  }
  Manager::shutDown();
}

namespace {

// The statistics overlay's split of a step, measured only while it shows.
struct StepLaps {
  const Clock& clock;
  bool measured;
  std::int64_t start_us = 0;
  std::int64_t input_us = 0;
  std::int64_t update_us = 0;
  std::int64_t draw_us = 0;
  std::int64_t rest_us = 0;

  // The time since the last lap goes to `part`.
  void lap(std::int64_t& part) {
    if (measured) {
      const std::int64_t now = clock.split();
      part += now - start_us;
      start_us = now;
    }
  }
};

}  // namespace

void GameManager::run() {
  const LogManager& log = LogManager::getInstance();
  Clock clock;
  log.writeLog(LOG_NOTICE, "GameManager::run(): starting game loop");
  setGameOver(false);
  m_step_count = 0;
  // How much the last sleep overran; the next sleep is that much shorter.
  std::int64_t carry_over = 0;
  const std::int64_t frame_us = static_cast<std::int64_t>(m_frame_time) * 1000;

  do {
    clock.delta();
    if (DisplayManager::getInstance().isHeld()) {
      // No steps while the game cannot be seen (a terminal too small): it
      // waits, and can still be stopped.
      DisplayManager::getInstance().presentFrame();
      InputManager::getInstance().idle();
      sleepOutFrame(clock.split(), frame_us, carry_over, clock);
      continue;
    }
    StatsOverlay* const p_stats = m_p_stats.get();
    StepLaps laps{clock, p_stats != nullptr};
    const EventStep step(m_step_count);
    onEvent(&step);
    laps.lap(laps.rest_us);

    // The first frame was shown as soon as it was drawn.
    if (m_step_count != 1) {
      DisplayManager::getInstance().presentFrame();
    }
    laps.lap(laps.draw_us);
    InputManager::getInstance().getInput();
    laps.lap(laps.input_us);
    ResourceManager::getInstance().reloadChangedSprites();
    WorldManager& world_manager = WorldManager::getInstance();
    laps.lap(laps.rest_us);
    world_manager.update();
    laps.lap(laps.update_us);
    world_manager.draw();
    if (p_stats != nullptr && m_p_stats.get() == p_stats) {
      p_stats->draw(world_manager.getSceneGraph().activeObjects().getCount(), m_cant_keep_up, getStatsCorner());
    }
    // Shown at once, not a frame's sleep later: a game appears as soon as
    // it has something to show.
    if (m_step_count == 0) {
      DisplayManager::getInstance().presentFrame();
    }
    laps.lap(laps.draw_us);

    serveNetwork();

    // Path searches get most of what is left of the frame.
    const std::int64_t left = frame_us - clock.split() - carry_over;
    PathManager::getInstance().cycle(static_cast<int>(static_cast<float>(left) * 0.95f / 1000.0f));
    laps.lap(laps.rest_us);

    sleepOutFrame(clock.split(), frame_us, carry_over, clock);
    if (p_stats != nullptr && m_p_stats.get() == p_stats) {
      m_p_stats->addStep(laps.input_us, laps.update_us, laps.draw_us, laps.rest_us, clock.split());
    }
    m_step_count++;
    m_total_steps++;
  } while (!m_game_over);

  log.writeLog(LOG_NOTICE, "GameManager::run(): end of game loop");
}

// New connections first, then what is due.
void GameManager::serveNetwork() const {
  if (!networking()) {
    return;
  }
  NetworkManager& network_manager = NetworkManager::getInstance();
  if (network_manager.isServer()) {
    network_manager.accept();
  }
  if (network_manager.isConnected(-1)) {
    network_manager.sendQueued();
  }
}

// Sleeps out what is left of the frame. A sleep that overran makes the next
// one that much shorter; a step that took the whole frame says so, unless a
// late sleep explains it.
void GameManager::sleepOutFrame(std::int64_t elapsed_us, std::int64_t frame_us, std::int64_t& carry_over_us,
                                const Clock& clock) {
  const std::int64_t sleep_us = frame_us - elapsed_us - carry_over_us;
  if (!m_real_time) {
    // Steps back to back: a replay as fast as the machine goes.
  } else if (sleep_us > 0) {
    const std::int64_t before = clock.split();
    m_sleep(static_cast<int>(sleep_us / 1000));
    const std::int64_t slept = clock.split() - before;
    carry_over_us = slept - sleep_us > 0 ? slept - sleep_us : 0;
  } else if (carry_over_us != 0) {
    carry_over_us = 0;
  } else if (m_frame_time > 0 && m_step_count > 0) {
    LogManager::getInstance().writeLog("GameManager::run(): Can't keep up! frame_time %d ms, split %d ms",
                                       m_frame_time, static_cast<int>(elapsed_us / 1000));
    m_cant_keep_up++;
  }
}

void GameManager::setGameOver(bool game_over) { m_game_over = game_over; }

bool GameManager::getGameOver() const { return m_game_over; }

int GameManager::getFrameTime() const { return m_frame_time; }

int GameManager::getStepCount() const { return m_step_count; }

long GameManager::getTotalSteps() const { return m_total_steps; }

void GameManager::showStats(bool show) {
  if (show && m_p_stats == nullptr) {
    m_p_stats = std::make_unique<StatsOverlay>();
  } else if (!show) {
    m_p_stats.reset();
  }
}

bool GameManager::isShowingStats() const { return m_p_stats != nullptr; }

void GameManager::setStatsKey(int key) { m_stats_key = key; }

Key GameManager::getStatsKey() const { return static_cast<Key>(m_stats_key); }

int GameManager::setStatsCorner(ViewObjectLocation corner) {
  if (corner != TOP_LEFT && corner != TOP_RIGHT && corner != BOTTOM_LEFT && corner != BOTTOM_RIGHT) {
    LogManager::getInstance().writeLog("GameManager::setStatsCorner(): Error! %s is not a corner",
                                       locationToString(corner).c_str());
    return -1;
  }
  m_stats_corner = corner;
  return 0;
}

ViewObjectLocation GameManager::getStatsCorner() const { return static_cast<ViewObjectLocation>(m_stats_corner); }

long GameManager::getCantKeepUpCount() const { return m_cant_keep_up; }

int GameManager::getExitStatus() const { return m_exit_status; }

void GameManager::setExitStatus(int status) { m_exit_status = status; }

void GameManager::setSleepFunction(SleepFunction sleep) {
  m_sleep = sleep != nullptr ? sleep : systemSleep;
}

}  // namespace ob
