// Which buttons are on in each situation of the window, applied in one place.
#pragma once

#include "windowoperations.h"

namespace veltrum {

enum class ButtonSituation {
    Startup,      // the window just opened: the commands on; navigation and save result off
    Solving,      // a solve under way: every button off
    Solved,       // a solve finished: the commands and save result on
    SolveFailed,  // the solve stopped with an error box: the commands on, save result off
    Cleared,      // after clear: save result off, the rest as it was
    Loaded,       // after a load: save result off, the rest as it was
    OnlySolution, // the one solution on view: no navigation
    AtFirst,      // the first of several on view: next and last only
    Between,      // neither end on view: all four navigation buttons
    AtLast        // the last of several on view: first and previous only
};

// Sets the buttons the situation names, in the order the window has always set them; the
// others keep their state.
void applyButtonStates(WindowOperations& window, ButtonSituation situation);

} // namespace veltrum
