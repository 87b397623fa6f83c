// Saving the solutions of an equation puzzle on a thread of its own: millions of lines take
// seconds to write. The run keeps its own copy of the solutions, so the window may start a new
// search meanwhile. Destroying a run cancels it and waits for its thread; a cancelled save
// leaves the file as it was (SafeWriter).
#pragma once

#include "equation/engine.h"
#include "equationsolutionsfile.h"
#include "packedsolutions.h"

#include <QObject>

#include <atomic>
#include <string>

class QThread;

namespace veltrum {

class EquationSaveRun : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Saved, Failed, Cancelled };

    // `path` in the file system's encoding; `statusLine` code page 932.
    EquationSaveRun(const equation::Puzzle& puzzle, PackedSolutions solutions,
                    std::string statusLine, TextEncoding encoding, std::string path,
                    QObject* parent = nullptr);
    ~EquationSaveRun() override;

    void start();
    void cancel() { m_cancel.store(true); }
    void wait();

    // Valid once finished() was emitted.
    Outcome outcome() const { return m_outcome; }
    int error() const { return m_error; } // errno of a failure

signals:
    void finished();

private:
    void save();

    equation::Puzzle m_puzzle;
    PackedSolutions m_solutions;
    std::string m_statusLine;
    TextEncoding m_encoding;
    std::string m_path;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    Outcome m_outcome = Outcome::Failed;
    int m_error = 0;
};

} // namespace veltrum
