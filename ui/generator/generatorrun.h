// One run of the puzzle generator on a thread of its own: it loads the word list, then finds
// puzzles and hands them to the GUI thread in batches as they come. Every signal is emitted on
// the GUI thread. Stopping asks the run to end soon; `finished` follows in any case.
#pragma once

#include "files/wordlist.h"
#include "generator/puzzlegenerator.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veltrum {

// Where the words come from: a built-in list (under `root`, "" for the real file system) or
// a file of the user's.
struct WordSource {
    std::optional<BuiltInList> builtIn;
    std::string file; // when builtIn is empty; the file system's encoding
    std::string root;
};

class GeneratorRun : public QObject {
    Q_OBJECT
public:
    enum class End { Completed, Stopped, Failed };

    // keepGrades: the grades of puzzle to hand over, by deduction::Grade; each puzzle is graded
    // on the run's thread, and options.maxPuzzles counts the puzzles kept.
    GeneratorRun(WordSource source, GeneratorOptions options,
                 std::array<bool, 4> keepGrades = {true, true, true, true},
                 QObject* parent = nullptr);
    // Stops the run and waits for its thread.
    ~GeneratorRun() override;

    void start();
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

signals:
    void wordsLoaded(qint64 usableWords);
    // grades[i] is the deduction::Grade of puzzles[i].
    void puzzlesFound(const std::vector<GeneratedPuzzle>& puzzles, const std::vector<int>& grades);
    void progressed(double part); // 0 .. 1
    // `message` says why for End::Failed.
    void finished(veltrum::GeneratorRun::End end, const QString& message);

private:
    void work();
    void queue(const GeneratedPuzzle& puzzle, int grade);
    void deliverQueued();
    void reportProgress(double part);
    void end(End how, const QString& message);

    const WordSource m_source;
    GeneratorOptions m_options;
    const std::array<bool, 4> m_keepGrades;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::vector<GeneratedPuzzle> m_queued;                // guarded by m_mutex
    std::vector<int> m_queuedGrades;                      // guarded by m_mutex
    std::chrono::steady_clock::time_point m_lastProgress; // worker thread only
    std::thread m_thread;
};

// The message for a word list that could not be loaded (UTF-8 paths and package names).
QString wordListFailure(const WordList& list);

} // namespace veltrum
