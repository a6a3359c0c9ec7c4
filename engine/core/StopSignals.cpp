/*
 * Turns the first stop signal into a request that takeRequest hands over once, and lets the next
 * one end the program.
 */
#include "core/StopSignals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace ob {

namespace {

constexpr int STOPPING[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(STOPPING)];
bool g_installed = false;
// 0 none, 1 asked, 2 seen by the game: the next one ends the program.
volatile std::sig_atomic_t g_requests = 0;

void onStop(int signal) {
  if (g_requests == 0) {
    g_requests = 1;
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  // The default action must be back before raise, or the signal would return to this handler;
  // blocked while the handler runs, it takes effect on return.
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

void StopSignals::install() {
  // Installing twice would save onStop as the previous handler, and uninstall would then put it
  // back.
  if (g_installed) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(STOPPING); i++) {
    sigaction(STOPPING[i], &action, &g_previous[i]);
  }
  g_requests = 0;
  g_installed = true;
}

void StopSignals::uninstall() {
  if (!g_installed) {
    return;
  }
  for (std::size_t i = 0; i < std::size(STOPPING); i++) {
    sigaction(STOPPING[i], &g_previous[i], nullptr);
  }
  g_installed = false;
  g_requests = 0;
}

bool StopSignals::takeRequest() {
  if (g_requests != 1) {
    return false;
  }
  g_requests = 2;
  return true;
}

}  // namespace ob
