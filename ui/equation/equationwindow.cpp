/*
 * Turns the memo's text into a puzzle, has it searched in the background, lists the solutions and
 * saves them on request. solve() encodes the lines as code page 932, parses them and starts a run;
 * its progress notices lead to takeFound(), which moves solutions into the model, and its end
 * leads to searchFinished(), which settles the outcome in m_statusLine. saveSolutions() hands the
 * model's solutions and that line to a save run, which ends in saveFinished(). m_searching and a
 * non-null m_save are the two busy states. updateButtons() derives the buttons from them, so it
 * has to follow a change to either.
 */
#include "equationwindow.h"

#include "equation/equationtext.h"
#include "equationsaverun.h"
#include "equationsearchrun.h"
#include "equationsolutionmodel.h"
#include "text/messages.h"
#include "ui/shared/fonts.h"
#include "ui/shared/phrasebreaks.h"
#include "ui/shared/screenplacement.h"
#include "ui/shared/textconversion.h"
#include "ui/shared/uitext.h"
#include "ui/shared/userdialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

namespace veltrum {
namespace {

QString cancelledStatus(std::int64_t count) {
    return QStringLiteral("中止しました。それまでに%1個の解が見つかりました。").arg(count);
}

// The message's room, in lines.
constexpr int statusLines = 3;

// The height of `lines` lines of the label's text, measured on lines that take a glyph from
// every font a message may draw from (a character that code page 932 lacks is shown in the
// message, and an emoji's font has taller lines than the window's).
int roomForLines(QLabel& label, int lines) {
    QStringList sample;
    for (int i = 0; i < lines; ++i) {
        sample << QStringLiteral("「😀」（U+1F600）漢字かなAg");
    }
    // The label itself is the measure, so its font has to be in force already. The sample is
    // cleared again once its height is known.
    label.setText(sample.join(u'\n'));
    const int height = label.sizeHint().height();
    label.clear();
    return height;
}

QString searchingStatus(std::int64_t count) {
    return QStringLiteral("探索中… %1個").arg(count);
}

QString saveFailure(const QString& path, int error) {
    // strerror() answers in the locale's encoding, hence fromLocal8Bit. Both values go in through
    // one arg() call, so a "%2" inside the path is not taken for a place to fill.
    return QStringLiteral("解を保存できませんでした。\n%1\n%2")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The column (from 1, in UTF-16 units as the memo counts them) of the first character of
// `line` that code page 932 cannot hold.
int firstRefusedColumn(const QString& line) {
    for (qsizetype i = 0; i < line.size();) {
        // A surrogate pair is converted as one piece, since half of it would be refused even where
        // the whole character is not. In "A😀" the loop passes i = 0 with width 1, then fails at i
        // = 1 with width 2 and returns column 2.
        const qsizetype width = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        try {
            toCp932(line.mid(i, width));
        } catch (const UnmappableCharacterError&) {
            return static_cast<int>(i) + 1;
        }
        i += width;
    }
    // Reached when each character converts by itself, and for an empty line; the start of the line
    // then stands in for a place.
    return 1;
}

// The printed rows as one block for a right-aligned, fixed-pitch view: every row filled out
// on the right to the widest, so that a partial product keeps its shift (a code page 932 byte
// is one column). The filling is no-break spaces, which right alignment does not drop.
QString printedBlock(const std::vector<std::string>& rows) {
    std::size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    QStringList lines;
    for (const std::string& row : rows) {
        // The width is counted in code page 932 bytes, not in QChars: a full-width character is
        // one QChar but two bytes and two columns. With rows of 2 and 4 bytes the first gets two
        // spaces. The difference cannot wrap below zero, as width is the largest size.
        lines << fromCp932(row) + QString(static_cast<qsizetype>(width - row.size()), QChar::Nbsp);
    }
    return lines.join(u'\n');
}

} // namespace

EquationWindow::EquationWindow(UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_model(new EquationSolutionModel(this)) {
    setObjectName(QStringLiteral("EquationWindow"));
    setWindowTitle(QStringLiteral("覆面算の式"));
    // Has to come before createControls(): the status label inherits this font, and its fixed
    // height is measured there.
    setFont(fonts::proportionalGothic(14));
    createControls();
    // Nothing has been searched yet, so this leaves the solve button enabled and the cancel and
    // save buttons disabled.
    updateButtons();
    resize(760, 520);
    keepOnScreen(*this);
    m_memo->setFocus();
}

// Defined here because the header merely declares the two run classes, and destroying a unique_ptr
// needs the complete type.
EquationWindow::~EquationWindow() = default;

void EquationWindow::createControls() {
    auto* memoLabel = new QLabel(QStringLiteral("式（一行に一つ、または筆算）"), this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("equationMemo"));
    m_memo->setFont(fonts::gothic(15));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap); // a memo line is a puzzle line
    m_memo->setTabChangesFocus(true);
    memoLabel->setBuddy(m_memo);

    m_leadingZero = new QCheckBox(QStringLiteral("先頭の0を許す(&Z)"), this);
    m_leadingZero->setObjectName(QStringLiteral("leadingZeroBox"));
    m_base = new QSpinBox(this);
    m_base->setObjectName(QStringLiteral("baseBox"));
    m_base->setRange(equation::minBase, equation::maxBase);
    m_base->setValue(10);
    auto* baseLabel = new QLabel(QStringLiteral("基数(&B)"), this);
    baseLabel->setBuddy(m_base);

    m_solveButton = new QPushButton(QStringLiteral("解く"), this);
    m_solveButton->setObjectName(QStringLiteral("solveButton"));
    m_solveButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_solveButton->setToolTip(QStringLiteral("Ctrl+Enter"));
    m_cancelButton = new QPushButton(QStringLiteral("中止"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    // The progress bar and the message keep their room whatever they show, so that the
    // controls above them stay where the user clicks: the bar's when hidden, the message's
    // for three lines (the whole text also in its tooltip).
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setFixedHeight(roomForLines(*m_status, statusLines));
    // The ignored width keeps a long message from widening the window; it wraps within the width
    // the column gives it.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    // The search's fraction is shown in thousandths, so takeFound() turns 0.5 into 500.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    QSizePolicy keepsRoom = m_progress->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepsRoom);
    m_progress->setVisible(false);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("solutionTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFont(fonts::gothic(13));
    // Sizes fixed in advance: a size taken from the contents would visit every row.
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the table's own font metrics, so setFont() has to stay above this line.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(EquationSolutionModel::NumberColumn, 80);
    m_table->setWordWrap(false);

    auto* layoutLabel = new QLabel(QStringLiteral("選んだ解"), this);
    m_layoutView = new QPlainTextEdit(this);
    m_layoutView->setObjectName(QStringLiteral("layoutView"));
    m_layoutView->setReadOnly(true);
    m_layoutView->setFont(fonts::gothic(16));
    // defaultTextOption() returns a copy, which has to be handed back to take effect. Right
    // alignment and the filling from printedBlock() together put equal columns under one another.
    QTextOption rightAligned = m_layoutView->document()->defaultTextOption();
    rightAligned.setAlignment(Qt::AlignRight);
    m_layoutView->document()->setDefaultTextOption(rightAligned);

    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("encodingBox"));
    // The encoding travels as the item's data, which saveSolutions() reads back, so captions and
    // order do not matter there.
    m_encoding->addItem(QStringLiteral("シフトJIS"), int(TextEncoding::Cp932));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    auto* encodingLabel = new QLabel(QStringLiteral("文字コード(&E)"), this);
    encodingLabel->setBuddy(m_encoding);
    m_saveButton = new QPushButton(QStringLiteral("解を保存(&S)…"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));

    auto* rules = new QHBoxLayout;
    rules->addWidget(m_leadingZero);
    rules->addStretch();
    rules->addWidget(baseLabel);
    rules->addWidget(m_base);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_solveButton);
    commands->addWidget(m_cancelButton);
    commands->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(memoLabel);
    left->addWidget(m_memo, 1);
    left->addLayout(rules);
    left->addLayout(commands);
    left->addWidget(m_progress);
    left->addWidget(m_status);

    auto* save = new QHBoxLayout;
    save->addStretch();
    save->addWidget(encodingLabel);
    save->addWidget(m_encoding);
    save->addWidget(m_saveButton);
    auto* right = new QVBoxLayout;
    right->addWidget(m_table, 3);
    right->addWidget(layoutLabel);
    right->addWidget(m_layoutView, 2);
    right->addLayout(save);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);

    connect(m_solveButton, &QPushButton::clicked, this, &EquationWindow::solve);
    connect(m_cancelButton, &QPushButton::clicked, this, &EquationWindow::cancelWork);
    connect(m_saveButton, &QPushButton::clicked, this, &EquationWindow::saveSolutions);
    // The selection model comes into being with setModel(), so this has to follow it. A later
    // setModel() would bring a new selection model without this connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EquationWindow::showSelectedLayout);
}

void EquationWindow::setPuzzleText(const QString& text) {
    // This asks and does not wait, so solutions and the cancelled message of the old search may
    // still arrive when the memo already holds the new text.
    cancelWork();
    m_memo->setPlainText(text);
}

void EquationWindow::solve() {
    // The running search, if any, is superseded: stopped and waited for, never shown.
    m_run.reset();
    // Counted up here as well as below, so that notices of the old run are stale even when this
    // call returns early on a faulty puzzle and starts no new run.
    ++m_runNumber;
    m_searching = false;
    m_model->clear();
    m_layoutView->clear();
    // Stays empty until the new search has ended, which keeps the save button disabled while it
    // runs and after a puzzle was refused.
    m_statusLine.clear();
    m_progress->setVisible(false);

    std::vector<std::string> lines;
    // Empty blocks go in too, so that line numbers in the parser's errors match the memo's.
    for (QTextBlock block = m_memo->document()->begin(); block.isValid(); block = block.next()) {
        try {
            lines.push_back(toCp932(block.text()));
        } catch (const UnmappableCharacterError& error) {
            // Block numbers start at 0 and showErrorAt() counts from 1. The column is that of the
            // first character which fails when converted alone.
            showErrorAt(block.blockNumber() + 1, firstRefusedColumn(block.text()),
                        QString::fromUtf8(error.what()));
            updateButtons();
            return;
        }
    }
    const equation::Rules rules{m_base->value(), m_leadingZero->isChecked()};
    equation::ParseResult parsed = equation::parsePuzzle(lines, rules);
    if (parsed.error) {
        showErrorAt(parsed.error->line, parsed.error->column, fromCp932(parsed.error->text()));
        updateButtons();
        return;
    }

    // The puzzle may be read from here on, as the error case has returned. The model gets it
    // before the first solutions, since showSelectedLayout() shows nothing while the model has no
    // puzzle.
    m_model->reset(*parsed.puzzle);
    m_run = std::make_unique<EquationSearchRun>(*parsed.puzzle, solutionLimit);
    // A notice still queued from a superseded run carries the old number and is dropped.
    const std::uint64_t run = ++m_runNumber;
    connect(m_run.get(), &EquationSearchRun::progressed, this, [this, run] {
        if (run == m_runNumber) {
            takeFound();
        }
    });
    connect(m_run.get(), &EquationSearchRun::finished, this, [this, run] {
        if (run == m_runNumber) {
            searchFinished();
        }
    });
    m_searching = true;
    m_progress->setValue(0);
    m_progress->setVisible(true);
    showStatus(searchingStatus(0));
    updateButtons();
    // Started last, when the connections, m_searching and the progress bar are ready for the first
    // notice.
    m_run->start();
}

void EquationWindow::cancelWork() {
    // A save is looked at first. The two do not overlap in ordinary use: saveSolutions() refuses
    // during a search, and the solve button is disabled during a save.
    if (m_save) {
        m_save->cancel();
    } else if (m_run && m_searching) {
        m_run->cancel();
    } else {
        return;
    }
    // Shows at once that the request was taken, although the work goes on until its thread
    // notices. updateButtons() sets the button anew when the search or save has ended.
    m_cancelButton->setEnabled(false);
}

void EquationWindow::takeFound() {
    if (!m_run) {
        return;
    }
    // Read before appending, so that the first solution is selected once, when it arrives, and
    // later blocks leave the user's selection alone. Setting the current index also fills the
    // layout pane through currentRowChanged.
    const bool wasEmpty = m_model->rowCount() == 0;
    m_model->append(m_run->takeFound());
    if (wasEmpty && m_model->rowCount() > 0) {
        m_table->setCurrentIndex(m_model->index(0, EquationSolutionModel::SolutionColumn));
    }
    if (m_searching) {
        m_progress->setValue(static_cast<int>(m_run->fraction() * 1000));
        showStatus(searchingStatus(m_model->rowCount()));
    }
}

void EquationWindow::searchFinished() {
    // closeEvent() calls this directly, and the run's own finished notice may follow with a number
    // that still matches. m_searching is false by then, so the second call ends here.
    if (!m_run || !m_searching) {
        return;
    }
    // Collects what was found since the last notice; the count below would otherwise fall short.
    takeFound();
    const equation::StreamResult& result = m_run->result();
    const std::int64_t count = m_model->rowCount();
    // A failure is looked at before the result's flags, so a search that broke off is not reported
    // as cancelled or complete. The solutions found until then stay listed and can be saved.
    if (!m_run->failure().empty()) {
        const QString found = QStringLiteral("それまでに%1個の解が見つかりました。").arg(count);
        const QString failed = QStringLiteral("探索を続けられませんでした（%1）。")
                                   .arg(QString::fromUtf8(m_run->failure())) +
                               found;
        showStatus(failed, true);
        // The saved file gets the reason only when code page 932 can hold it.
        try {
            m_statusLine = toCp932(failed);
        } catch (const UnmappableCharacterError&) {
            m_statusLine = toCp932(QStringLiteral("探索を続けられませんでした。") + found);
        }
    } else if (result.cancelled) {
        showStatus(cancelledStatus(count));
        m_statusLine = toCp932(cancelledStatus(count));
    } else {
        m_statusLine = equation::statusLine(count, result.limitReached);
        showStatus(fromCp932(m_statusLine));
    }
    // Cleared after the last takeFound() and once m_statusLine is set, as updateButtons() needs
    // both to enable saving.
    m_searching = false;
    m_progress->setVisible(false);
    updateButtons();
}

void EquationWindow::showSelectedLayout() {
    const QModelIndex current = m_table->currentIndex();
    // With no current row, as after the list was cleared, or no puzzle, there is nothing to print
    // and an old layout must not stay.
    if (!current.isValid() || !m_model->puzzle()) {
        m_layoutView->clear();
        return;
    }
    m_layoutView->setPlainText(printedBlock(m_model->printedRows(current.row())));
}

void EquationWindow::showStatus(const QString& text, bool isError) {
    m_status->setText(keepPhrasesWhole(text));
    m_status->setToolTip(text);
    // The palette, not a style sheet: a style sheet would draw the text in another font.
    QPalette palette = m_status->palette();
    // The label keeps the palette it was given, so an ordinary message has to take the window's
    // colour back or it would stay red after an error.
    palette.setColor(QPalette::WindowText, isError ? QColor(0xb0, 0x00, 0x00)
                                                   : this->palette().color(QPalette::WindowText));
    m_status->setPalette(palette);
}

// Shows the message and puts the cursor where the fault is, so the user can mend it at once.
void EquationWindow::showErrorAt(int line, int column, const QString& text) {
    showStatus(text, true);
    // A line of 0 or less means the error has no place in the memo; the message alone is shown.
    if (line <= 0) {
        return;
    }
    const QTextBlock block = m_memo->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    // A block's length counts its closing separator, so length() - 1 is the end of the text.
    // Column 10 in a line of 4 characters gives min(9, 4) = 4, the line's end, and column 0 gives
    // its start.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::min(std::max(column - 1, 0), block.length() - 1));
    m_memo->setTextCursor(cursor);
}

void EquationWindow::updateButtons() {
    const bool saving = isSaving();
    m_solveButton->setEnabled(!saving);
    m_cancelButton->setEnabled(m_searching || saving);
    m_saveButton->setEnabled(!m_searching && !saving && m_model->puzzle().has_value() &&
                             !m_statusLine.empty());
}

void EquationWindow::saveSolutions() {
    // Public, so it checks for itself what the disabled save button otherwise prevents.
    if (m_searching || isSaving() || !m_model->puzzle()) {
        return;
    }
    const std::optional<QString> path = m_dialogs.chooseFile(this, FileDialog::SaveDialog1);
    if (!path) {
        return;
    }
    const QFileInfo chosen(*path);
    // The question is asked for an existing path that is not a directory; a new name goes straight
    // on.
    if (chosen.exists() && !chosen.isDir() &&
        !m_dialogs.askYesNo(this, uitext::replaceFileQuestion(chosen.fileName()))) {
        return;
    }
    const auto encoding = static_cast<TextEncoding>(m_encoding->currentData().toInt());
    // Kept for the messages of saveFinished(), which runs when the local path is gone.
    m_savePath = *path;
    m_save =
        std::make_unique<EquationSaveRun>(*m_model->puzzle(), m_model->solutions(), m_statusLine,
                                          encoding, QFile::encodeName(*path).toStdString());
    connect(m_save.get(), &EquationSaveRun::finished, this, &EquationWindow::saveFinished);
    m_progress->setRange(0, 0); // busy: the save tells no fraction
    m_progress->setVisible(true);
    showStatus(QStringLiteral("保存しています…"));
    updateButtons();
    m_save->start();
}

void EquationWindow::saveFinished() {
    // Moved into a local so that isSaving() is already false for updateButtons(), while the run
    // lives to the end of this method to be asked for its outcome and error.
    const std::unique_ptr<EquationSaveRun> save = std::move(m_save);
    m_progress->setVisible(false);
    // Back from the busy display to the thousandths the search counts in.
    m_progress->setRange(0, 1000);
    // The saving message replaced the search's outcome on the label, so the outcome is shown again
    // with the save's result below it.
    const QString searchOutcome = fromCp932(m_statusLine);
    switch (save->outcome()) {
    case EquationSaveRun::Outcome::Saved:
        showStatus(searchOutcome + u'\n' + QStringLiteral("保存しました: %1").arg(m_savePath));
        break;
    case EquationSaveRun::Outcome::Cancelled:
        showStatus(searchOutcome + u'\n' +
                   QStringLiteral("保存を中止しました。ファイルは元のままです。"));
        break;
    case EquationSaveRun::Outcome::Failed:
        showStatus(searchOutcome);
        break;
    }
    updateButtons();
    // Shown last, so that the status and buttons are settled before the dialog takes over.
    if (save->outcome() == EquationSaveRun::Outcome::Failed) {
        m_dialogs.showMessage(this, saveFailure(m_savePath, save->error()));
    }
}

void EquationWindow::closeEvent(QCloseEvent* event) {
    // The run is cancelled and waited for before searchFinished() reads its result and last
    // solutions. A hidden window thus keeps a proper outcome that can be shown and saved later. A
    // save under way is left to go on.
    if (m_searching) {
        m_run->cancel();
        m_run->wait();
        searchFinished();
    }
    QWidget::closeEvent(event);
}

} // namespace veltrum
