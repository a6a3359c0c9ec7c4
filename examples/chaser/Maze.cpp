/*
 * Turns a text plan of the maze into world objects, one Wall for each '#'. Columns become x and
 * lines become y, with spaces left empty. A Wall enters the world through Object's constructor, so
 * buildMaze needs a started world manager and keeps no pointers: the world owns the walls and
 * deletes them.
 */
#include "Maze.h"

#include <string>

#include "display/DisplayManager.h"

namespace {

// 80 columns, rows 1 to 23 of the world.
const char* const PLAN[] = {
    "################################################################################",
    "#                  #                         #                                 #",
    "#                  #                         #                                 #",
    "#      #########   #      ##############     #       ###############           #",
    "#              #          #                          #                         #",
    "#              #          #                          #                         #",
    "######         #######    #       ########    #########        ##########      #",
    "#                   #     #              #            #                #       #",
    "#                   #                    #            #                #       #",
    "#     ##########    #            #       #####        #######          #       #",
    "#              #    ########     #                          #                  #",
    "#              #                 #                          #                  #",
    "#   #####      #                 ###########      ######    ##########    ######",
    "#       #      #########                 #        #                            #",
    "#       #                                #        #                            #",
    "#       #               ########         #        #         #######            #",
    "#       ##########      #      #         ##########               #            #",
    "#                       #      #                                  #            #",
    "#                              #              ########            #            #",
    "#          #########           #                     #                         #",
    "#                  #           #########             #                         #",
    "#                  #                                 #                         #",
    "################################################################################",
};

}  // namespace

// No solidness is set, so a wall keeps the default, HARD. A SOFT wall would no longer stop the
// runner's moves.
Wall::Wall(const ob::Vector& position) {
  setType("Wall");
  setPosition(position);
}

int Wall::draw() {
  return ob::DisplayManager::getInstance().drawCharacter(getPosition(), '#', ob::BLUE);
}

void buildMaze() {
  // Starting at 1 leaves world row 0 free of walls. The plan's second line therefore lands on row
  // 2, and the '#' at index 19 in it becomes a wall at (19, 2).
  int row = 1;
  for (const std::string line : PLAN) {
    // The length comes from the line itself, so a shorter line would just leave the rest of its
    // row open.
    for (std::size_t column = 0; column < line.size(); column++) {
      if (line[column] == '#') {
        new Wall(ob::Vector(static_cast<float>(column), static_cast<float>(row)));
      }
    }
    row++;
  }
}
