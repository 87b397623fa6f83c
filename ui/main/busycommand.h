// The span of a command the user waits for: the busy cursor over the whole program, and clicks
// and keys given meanwhile dropped rather than run as a second command once this one ends.
//
// The command runs on the GUI thread without handling window messages, so what the user does
// meanwhile waits in the queue; left there, a click on the button that is enabled again at the
// end would start the same command once more. The guard lets that queue drain, without input,
// before the window takes input again.
#pragma once

namespace veltrum {

class BusyCommand {
public:
    BusyCommand();
    ~BusyCommand();
    BusyCommand(const BusyCommand&) = delete;
    BusyCommand& operator=(const BusyCommand&) = delete;
};

// A wait for the user inside a busy command (a file dialog, a message box): the ordinary
// cursor while it lasts.
class UserTurn {
public:
    UserTurn();
    ~UserTurn();
    UserTurn(const UserTurn&) = delete;
    UserTurn& operator=(const UserTurn&) = delete;
};

} // namespace veltrum
