/*
 * Turns a situation into a fixed list of buttons and states and plays it to the window in order.
 * statesFor picks the list and applyButtonStates sends each entry on. Some lists name all ten
 * buttons and others only a few, so the final look can depend on which situation was applied
 * before.
 */
#include "buttonstates.h"

#include <span>

namespace veltrum {
namespace {

struct ButtonState {
    Button button;
    bool enabled;
};

using B = Button;

// Solve, clear, exit, load and save problem: on whenever no solve is under way.
constexpr ButtonState commandsOn[] = {
    {B::Button1, true}, {B::Button2, true}, {B::Button3, true},
    {B::Button8, true}, {B::Button9, true}, {B::Button10, false},
};
// Names all ten buttons, so the result does not depend on the widgets' initial state.
constexpr ButtonState startup[] = {
    {B::Button4, false}, {B::Button5, false},  {B::Button6, false}, {B::Button7, false},
    {B::Button1, true},  {B::Button2, true},   {B::Button3, true},  {B::Button8, true},
    {B::Button9, true},  {B::Button10, false},
};
// Navigation goes off here and stays off after the solve, because neither solved nor commandsOn
// names Button4 to Button7. One of the position lists has to turn it on again.
constexpr ButtonState solving[] = {
    {B::Button4, false}, {B::Button5, false},  {B::Button6, false}, {B::Button7, false},
    {B::Button1, false}, {B::Button2, false},  {B::Button3, false}, {B::Button8, false},
    {B::Button9, false}, {B::Button10, false},
};
// The commands come back as after a failed solve, and only then save result: Button10 is
// turned off and on again, in the order the solve has always used.
constexpr ButtonState solved[] = {
    {B::Button1, true}, {B::Button2, true},   {B::Button3, true},  {B::Button8, true},
    {B::Button9, true}, {B::Button10, false}, {B::Button10, true},
};
constexpr ButtonState saveResultOff[] = {{B::Button10, false}};
// This list and the three after it name navigation buttons only, so applying one after solved
// leaves the commands and Button10 alone.
constexpr ButtonState onlySolution[] = {
    {B::Button4, false}, {B::Button5, false}, {B::Button6, false}, {B::Button7, false}};
constexpr ButtonState atFirst[] = {
    {B::Button4, false}, {B::Button5, false}, {B::Button6, true}, {B::Button7, true}};
constexpr ButtonState between[] = {
    {B::Button4, true}, {B::Button5, true}, {B::Button6, true}, {B::Button7, true}};
constexpr ButtonState atLast[] = {
    {B::Button4, true}, {B::Button5, true}, {B::Button6, false}, {B::Button7, false}};

// The spans point into constants with static lifetime, so they stay valid after the return.
std::span<const ButtonState> statesFor(ButtonSituation situation) {
    switch (situation) {
    case ButtonSituation::Startup:
        return startup;
    case ButtonSituation::Solving:
        return solving;
    case ButtonSituation::Solved:
        return solved;
    case ButtonSituation::SolveFailed:
        return commandsOn;
    case ButtonSituation::Cleared:
    case ButtonSituation::Loaded:
        return saveResultOff;
    case ButtonSituation::OnlySolution:
        return onlySolution;
    case ButtonSituation::AtFirst:
        return atFirst;
    case ButtonSituation::Between:
        return between;
    case ButtonSituation::AtLast:
        return atLast;
    }
    // Reached only by a value outside the enumerators; the empty span then changes no button.
    return {};
}

} // namespace

// Entries must be applied front to back: solved names Button10 twice, and the last entry, true,
// has to win.
void applyButtonStates(WindowOperations& window, ButtonSituation situation) {
    for (const ButtonState& state : statesFor(situation)) {
        window.setButtonEnabled(state.button, state.enabled);
    }
}

} // namespace veltrum
