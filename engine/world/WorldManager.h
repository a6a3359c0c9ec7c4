#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/Manager.h"
#include "world/Box.h"
#include "world/ObjectList.h"
#include "world/ObjectSet.h"
#include "world/SceneGraph.h"
#include "world/Vector.h"

namespace ob {

class Object;

/// Owns the game world: moves, collides, draws and deletes its objects, and
/// keeps the world boundary and the view onto it.
class WorldManager : public Manager {
 public:
  /// The one world.
  static WorldManager& getInstance() {
    static WorldManager world_manager;
    return world_manager;
  }

  bool isValid(const std::string& event_type) const override;
  ~WorldManager() override;
  int startUp() override;
  void shutDown() override;

  /// Called by Object's constructor; 0, or -1 when not started.
  int insertObject(Object* p_o);
  /// Takes the object out of the world without deleting it.
  int removeObject(Object* p_o);
  /// The object is deleted at the end of the next update.
  int markForDelete(Object* p_o);
  /// A new scene: every object now in the world, active or not, is marked
  /// for deletion, so all go at the end of the next update, as markForDelete
  /// would have them go. Objects made after the call (the new scene's) stay.
  /// How many were marked, or -1 if one could not be.
  int markAllForDelete();

  /// One step: moves every active object, then deletes the marked ones.
  void update();
  /// Draws the visible objects, altitude 0 first.
  void draw();

  /// 0 when the object moved to `where`, -1 when it stayed.
  int moveObject(Object* p_o, const Vector& where);
  /// The solid objects the object would touch at `where`.
  ObjectList getCollisions(const Object* p_o, const Vector& where) const;
  /// The active objects of the type, as a copy.
  ObjectList objectsOfType(const std::string& type) const;
  /// The world's sets, for the objects' setters.
  SceneGraph& getSceneGraph() { return m_scene_graph; }

  /// The world's extent; the start-up sets it to the window's cells.
  void setBoundary(const Box& boundary);
  /// The world's extent.
  Box getBoundary() const;
  /// The part of the world the window shows.
  void setView(const Box& view);
  /// The part of the world the window shows.
  Box getView() const;
  /// Centres the view on the position, kept inside the boundary.
  void setViewPosition(const Vector& position);
  /// How far (0 to 1 of the view) a followed object moves before the view does.
  void setViewSlack(const Vector& slack);
  /// See setViewSlack.
  Vector getViewSlack() const;
  /// The view keeps this object within its slack region; nullptr follows none.
  void setViewFollowing(Object* p_o);
  /// The object the view follows, or nullptr.
  Object* getViewFollowing() const;

 private:
  WorldManager();

  int slide(Object* p_o, Vector& where, ObjectList& collisions) const;
  // Counts a move in progress while it lives.
  class MoveInProgress {
   public:
    explicit MoveInProgress(std::size_t& count) : m_count(count) { m_count++; }
    ~MoveInProgress() { m_count--; }
    MoveInProgress(const MoveInProgress&) = delete;
    MoveInProgress& operator=(const MoveInProgress&) = delete;

   private:
    std::size_t& m_count;
  };
  // A trace line of a move, with the object in the way if there is one.
  void traceMove(int level, const char* what, const Object* p_o, const Vector& where,
                 const Object* p_other) const;
  void followView(const Vector& position);

  SceneGraph m_scene_graph;
  ObjectSet m_deletions;
  Object* m_p_view_following;
  Box m_boundary;
  Box m_view;
  Vector m_view_slack;
  std::vector<std::unique_ptr<ObjectList>> m_collision_lists;
  std::size_t m_moves_in_progress;
};

/// View cells to world cells.
Vector viewToWorld(const Vector& view_position);
/// World cells to view cells.
Vector worldToView(const Vector& world_position);

/// Which side the mover meets the other object from: a unit direction with
/// components -1, 0 or 1 pointing from the other object towards the mover.
Vector getNormal(const Object* p_o, const Object* p_other);

}  // namespace ob
