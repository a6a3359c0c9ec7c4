// Writes the seed records of the record targets: objects and view objects
// as a game makes them, in every shape the format has.
//   make_fuzz_records CORPUS_DIR
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameManager.h"
#include "display/ViewObject.h"
#include "paths/Path.h"
#include "world/Object.h"

namespace {

// The stream creates the file but not its directory, so object_record and view_object_record must
// exist under the corpus directory beforehand.
void save(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Takes the bytes serialize() writes for the object as it stands at this call. The same object is
// recorded several times below, so moving a setter across a save() changes what the seeds hold.
std::string record(ob::Object& object, std::uint32_t mask = 0) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  object.serialize(stream, mask);
  return stream.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const std::string dir = argv[1];
  const std::string config = "/tmp/orbane-records-" + std::to_string(getpid()) + ".txt";
  std::ofstream(config) << "headless:true,networking:false";
  // The settings have to be in place before startUp(), so that the engine starts headless.
  setenv("ORBANE_CONFIG", config.c_str(), 1);
  setenv("ORBANE_LOG", "/dev/null", 1);
  if (ob::GameManager::getInstance().startUp() != 0) {
    return 1;
  }
  // Created as games create them: the world owns and deletes them.
  auto& plain = *new ob::Object;
  save(dir + "/object_record/new-object", record(plain));
  // One object given a type, motion, event interests, a path and an animation, so that the full
  // mask below has real values to write.
  auto& busy = *new ob::Object;
  busy.setType("Ship");
  busy.setPosition(ob::Vector(12.5f, 3));
  busy.setVelocity(ob::Vector(0.5f, -0.25f));
  busy.setAcceleration(ob::Vector(0, 0.1f));
  busy.setAltitude(3);
  busy.setSolidness(ob::SOFT);
  busy.registerInterest("ob-step");
  busy.registerInterest("my-event");
  ob::Path path;
  path.addWaypoint(ob::Vector(1, 1));
  path.addWaypoint(ob::Vector(5, 2));
  busy.setPath(path);
  busy.setFollowPath(true);
  ob::Animation animation;
  animation.setSlowdownCount(2);
  busy.setAnimation(animation, false);
  save(dir + "/object_record/every-attribute", record(busy, ob::ALL_OBJECT_ATTRIBUTES));
  busy.setPosition(ob::Vector(13, 3));
  save(dir + "/object_record/position-only", record(busy));
  // Nothing is set between this record and the one before, so any difference comes from what the
  // earlier serialize() call left behind.
  save(dir + "/object_record/empty-mask", record(busy));

  auto& view = *new ob::ViewObject;
  view.setViewString("Points");
  view.setValue(15);
  view.setLocation(ob::TOP_LEFT);
  save(dir + "/view_object_record/new-view", record(view));
  view.setBorder(false);
  view.setDrawValue(false);
  view.setPosition(ob::Vector(3, 4));
  save(dir + "/view_object_record/at-a-position", record(view));
  // A negative number, so that the seeds hold a value of each sign.
  view.setValue(-7);
  save(dir + "/view_object_record/value-only", record(view));
  ob::GameManager::getInstance().shutDown();
  std::remove(config.c_str());
  return 0;
}
