#pragma once

#include <string>
#include <vector>

#include "engine/setting.h"

// A preset's chain of periods as the value of a PGN TimeControl tag: the periods' descriptors
// joined by colons, each of them "moves/seconds", "seconds" (the rest of the game),
// "seconds+increment", "seconds+delayd" (a delay, "300+5d", as python-chess reads it) or
// "*seconds" (a sand clock). Seconds are whole, to the nearest. An empty chain gives "?".
std::string dmPgnTimeControl(const std::vector<dmSetting>& periods);
