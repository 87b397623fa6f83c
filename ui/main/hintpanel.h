// The hint panel below the main window's controls: ヒント shows the next step by which a
// person solves the puzzle in the problem memo, 解説 every step at once; the solution view
// shows the digits found so far.
//
// The steps are worked out on a thread of their own (the first hint of a long puzzle may take
// a moment) and kept while the problem text stays the same; a changed text starts again from
// the first step. The panel reaches the rest of the window only through the two functions it
// is given.
#pragma once

#include "deduction/deduction.h"

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace veltrum {

class HintPanel : public QWidget {
    Q_OBJECT
public:
    // problemLines: the problem memo's displayed lines (code page 932); showRows: puts these
    // rows (code page 932) into the solution view.
    HintPanel(std::function<std::vector<std::string>()> problemLines,
              std::function<void(const std::vector<std::string>&)> showRows,
              QWidget* parent = nullptr);
    ~HintPanel() override;

    // Forgets the steps, as after a new solve or a cleared window.
    void reset();

private:
    enum class Asked { Hint, All };

    void ask(Asked asked);
    void show(Asked asked);
    void explained(std::uint64_t generation, std::shared_ptr<deduction::Explanation> result);
    void appendLine(const std::string& cp932);
    void stopWorker();

    std::function<std::vector<std::string>()> m_problemLines;
    std::function<void(const std::vector<std::string>&)> m_showRows;
    QPushButton* m_hint;
    QPushButton* m_all;
    QPlainTextEdit* m_view;

    std::vector<std::string> m_linesExplained; // the problem the steps belong to
    std::shared_ptr<const deduction::Explanation> m_explanation;
    std::size_t m_shown = 0; // steps shown so far
    bool m_endShown = false; // the answer and the grade are shown
    // The explanation in the making: its generation, what was asked, its thread and its stop.
    std::uint64_t m_generation = 0;
    Asked m_waitingFor = Asked::Hint;
    std::vector<std::string> m_linesAsked;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_worker;
};

} // namespace veltrum
