// The probe the start-up benchmark links into the programs it launches (the configurator and the
// bare yardstick window). Without ZELVIK_PROBE_FD in the environment it does nothing.
//
// When the first top-level window has painted and the display has received the picture, it
// writes "shown <resident KiB>" to that file descriptor. With ZELVIK_PROBE_TOUR=1 it then runs the
// program's tour (opening and closing its windows) and writes "toured <resident KiB>", or
// "incomplete" when the tour could not open every window. Then the process ends at once.
#pragma once

#include <functional>

class QWidget;

namespace zelvik::bench {

// A tour gets the first shown window and calls `done` when every window has been closed again,
// with false when some window it meant to open did not open.
using Tour = std::function<void(QWidget* shown, std::function<void(bool complete)> done)>;

// Registers the program's tour (from a static initialiser of the program's tour file).
bool setTour(Tour tour);

} // namespace zelvik::bench
