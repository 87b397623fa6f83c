// How soon the maker stops once its cancel flag is set: the window's 停止 sets it from the GUI
// thread while a run hides digits on its own. Runs long makes of each kind, sets the flag after
// a while and times the return, over many rounds; prints the median and the slowest.
#include "maker/maker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace veltrum::maker;
using Clock = std::chrono::steady_clock;

int main() {
    struct Case {
        const char* name;
        Kind kind;
        Sizes sizes;
    };
    Sizes division;
    division.divisorDigits = 6;
    division.quotientDigits = 5;
    Sizes multiplication;
    multiplication.multiplicandDigits = 9;
    multiplication.multiplierDigits = 6;
    Sizes addition;
    addition.addends = 6;
    addition.operandDigits = 12;
    const Case cases[] = {{"division 6 / 5 digits", Kind::Division, division},
                          {"multiplication 9 x 6 digits", Kind::Multiplication, multiplication},
                          {"addition 6 x 12 digits", Kind::Addition, addition}};
    for (const Case& c : cases) {
        std::vector<double> waits;
        for (int round = 0; round < 20; ++round) {
            std::atomic<bool> cancel{false};
            MakerOptions options;
            options.kind = c.kind;
            options.sizes = c.sizes;
            options.seed = static_cast<std::uint64_t>(round + 1);
            options.puzzles = 0;
            options.budget = std::chrono::hours(1);
            options.cancel = &cancel;
            Clock::time_point stopped;
            std::thread run([&] {
                makePuzzles(options, [](const MadePuzzle&) { return true; });
                stopped = Clock::now();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * round));
            const Clock::time_point asked = Clock::now();
            cancel = true;
            run.join();
            waits.push_back(std::chrono::duration<double, std::milli>(stopped - asked).count());
        }
        std::sort(waits.begin(), waits.end());
        std::printf("%-30s cancel to return: median %.2f ms, slowest %.2f ms (20 rounds)\n", c.name,
                    waits[waits.size() / 2], waits.back());
    }
}
