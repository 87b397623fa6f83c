/*
 * Loads a word list on a worker thread, generates puzzles from it, grades them and passes on those
 * whose grade is wanted. The worker reaches the GUI thread through queued calls, so the object has
 * to live on a thread with a running event loop. Puzzles wait in m_queued, under m_mutex, until
 * deliverQueued() takes them. work() closes with end(), which delivers the rest, joins the thread
 * and then emits finished.
 */
#include "generatorrun.h"

#include "deduction/deduction.h"

#include <QFile>

namespace veltrum {

QString wordListFailure(const WordList& list) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(list.path));
    if (list.error == WordListError::Missing) {
        const QString package = QString::fromStdString(list.package);
        return QStringLiteral("単語リスト %1 がありません。Debian のパッケージ %2 を"
                              "インストールしてください（sudo apt-get install %2）。")
            .arg(path, package);
    }
    return QStringLiteral("単語リスト %1 を読めません。").arg(path);
}

GeneratorRun::GeneratorRun(WordSource source, GeneratorOptions options,
                           std::array<bool, 4> keepGrades, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_options(std::move(options)),
      m_keepGrades(keepGrades) {}

GeneratorRun::~GeneratorRun() {
    // Set before joining, or the wait could last for the rest of the run.
    m_cancel = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void GeneratorRun::start() {
    // Not to be called while isRunning(): assigning to a joinable std::thread terminates the
    // program.
    m_thread = std::thread([this] { work(); });
}

void GeneratorRun::stop() {
    m_cancel = true;
}

void GeneratorRun::work() {
    const WordList list = m_source.builtIn ? loadBuiltInList(*m_source.builtIn, m_source.root)
                                           : loadWordFile(m_source.file);
    if (!list.ok()) {
        end(End::Failed, wordListFailure(list));
        return;
    }
    if (m_cancel) {
        end(End::Stopped, {});
        return;
    }
    const auto usable = static_cast<qint64>(usableWords(list.words, m_options).size());
    QMetaObject::invokeMethod(
        this, [this, usable] { emit wordsLoaded(usable); }, Qt::QueuedConnection);

    GeneratorOptions options = m_options;
    options.cancel = &m_cancel;
    options.onProgress = [this](double part) { reportProgress(part); };
    // The puzzles kept are counted here, since the grade leaves some out.
    const std::int64_t maxKept = options.maxPuzzles;
    // Turns off the generator's own limit, which would also count puzzles whose grade is not
    // wanted.
    options.maxPuzzles = 0;
    std::int64_t kept = 0;
    try {
        const GeneratorResult result =
            generatePuzzles(list.words, options, [&](const GeneratedPuzzle& puzzle) {
                const deduction::ExplainOptions explain{&m_cancel};
                const deduction::Explanation e =
                    deduction::explainPuzzle(puzzleProblemLines(puzzle), explain);
                if (e.outcome == deduction::Outcome::Cancelled) {
                    return false;
                }
                const int grade = static_cast<int>(e.grade);
                if (!m_keepGrades[static_cast<std::size_t>(grade)]) {
                    return true;
                }
                queue(puzzle, grade);
                // Returning false ends the search. With maxKept 2 the first puzzle gives 1 < 2 and
                // goes on, the second gives 2 < 2 and stops; 0 sets no limit.
                return maxKept == 0 || ++kept < maxKept;
            });
        // m_cancel is asked too, because a stop noticed while grading ends the search through the
        // callback's false, as reaching the limit does.
        end(result.cancelled || m_cancel ? End::Stopped : End::Completed, {});
    } catch (const std::exception& failure) {
        end(End::Failed, QString::fromUtf8(failure.what()));
    }
}

// The first puzzle of a batch asks the GUI thread to take the batch; the ones found before it
// does join the same batch.
void GeneratorRun::queue(const GeneratedPuzzle& puzzle, int grade) {
    bool first = false;
    {
        const std::lock_guard lock(m_mutex);
        first = m_queued.empty();
        m_queued.push_back(puzzle);
        m_queuedGrades.push_back(grade);
    }
    if (first) {
        QMetaObject::invokeMethod(this, &GeneratorRun::deliverQueued, Qt::QueuedConnection);
    }
}

void GeneratorRun::deliverQueued() {
    std::vector<GeneratedPuzzle> batch;
    std::vector<int> grades;
    {
        // The lock covers just the swap, so slots that handle the batch do not hold up the worker.
        const std::lock_guard lock(m_mutex);
        batch.swap(m_queued);
        grades.swap(m_queuedGrades);
    }
    if (!batch.empty()) {
        emit puzzlesFound(batch, grades);
    }
}

void GeneratorRun::reportProgress(double part) {
    const auto now = std::chrono::steady_clock::now();
    // Lets through at most one report in 100 ms, so the GUI thread's event queue does not fill up.
    if (now - m_lastProgress < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastProgress = now;
    QMetaObject::invokeMethod(
        this, [this, part] { emit progressed(part); }, Qt::QueuedConnection);
}

// The last thing the worker does: the GUI thread takes the last batch, joins the thread and
// tells the end.
void GeneratorRun::end(End how, const QString& message) {
    QMetaObject::invokeMethod(
        this,
        [this, how, message] {
            // The last batch goes out before finished, and the join comes before it too, so
            // isRunning() is already false in the slots.
            deliverQueued();
            if (m_thread.joinable()) {
                m_thread.join();
            }
            emit finished(how, message);
        },
        Qt::QueuedConnection);
}

} // namespace veltrum
