/*
 * Lets the user set up a run that makes hidden-digit puzzles, then shows, prints or hands on the
 * results. start() turns the widgets into MakerOptions and gives them to a MakerRun, whose signals
 * bring back batches of puzzles and finally the end of the run. m_run is non-null exactly from
 * start() to runEnded(), and that is how the other methods tell whether a run is going. The table
 * shows the model through a sorting proxy, so a view row has to be mapped to the source before a
 * puzzle is looked up.
 */
#include "makerpage.h"

#include "madepuzzlemodel.h"
#include "puzzletableview.h"
#include "sheets/linkedrenderer.h"
#include "sheets/sheetfiles.h"
#include "ui/shared/fonts.h"
#include "ui/shared/textconversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace veltrum {
namespace {

// The order is shared by three places: the entries of m_kind, the pages added to m_sizes, and the
// lookup in options(). Index 2, for example, is multiplication in each, so a new kind has to take
// the same position in all three.
constexpr maker::Kind kinds[] = {maker::Kind::Addition, maker::Kind::Subtraction,
                                 maker::Kind::Multiplication, maker::Kind::Division};

// The range is set before the value because setValue() clips to the range in force, which is 0 to
// 99 on a new box.
QSpinBox* spinBox(const char* name, int low, int high, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Moves the widgets into a new row widget, which becomes their parent whatever parent they were
// made with. Disabling or deleting an ancestor of the row therefore reaches them too.
QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    return row;
}

// Made without a parent, so the caller must pass it on to something that takes it over, as rowOf()
// does.
QLabel* label(const QString& text) {
    return new QLabel(text);
}

} // namespace

MakerPage::MakerPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MakerPage"));
    m_parameters = new QWidget(this);
    m_kind = new QComboBox(m_parameters);
    m_kind->setObjectName(QStringLiteral("MakerKind"));
    for (maker::Kind kind : kinds) {
        m_kind->addItem(kindCaption(kind));
    }
    // Nothing is connected to m_kind yet, so this doesn't switch the page of sizes; the call to
    // kindChosen() at the end of the constructor does.
    m_kind->setCurrentIndex(2); // the long multiplication

    // One row of sizes a kind.
    m_sizes = new QStackedWidget(m_parameters);
    m_addends = spinBox("MakerAddends", 2, 6, 2, this);
    // One digit below maxDigits leaves room for the carry: six addends of 999 make 5994, one digit
    // longer than the addends.
    m_digits = spinBox("MakerDigits", 1, maker::maxDigits - 1, 3, this);
    m_subtractionDigits = spinBox("MakerSubtractionDigits", 1, maker::maxDigits, 3, this);
    m_multiplicandDigits = spinBox("MakerMultiplicandDigits", 1, 9, 3, this);
    m_multiplierDigits = spinBox("MakerMultiplierDigits", 1, 9, 2, this);
    m_divisorDigits = spinBox("MakerDivisorDigits", 1, 9, 3, this);
    m_quotientDigits = spinBox("MakerQuotientDigits", 1, 9, 5, this);
    m_remainder = new QCheckBox(QStringLiteral("余りあり"), this);
    m_remainder->setObjectName(QStringLiteral("MakerRemainder"));
    // The pages go in by the order of kinds, since kindChosen() uses the combo box index as the
    // page index.
    m_sizes->addWidget(
        rowOf(m_sizes, {label(QStringLiteral("足す数")), m_addends, label(QStringLiteral("個、各")),
                        m_digits, label(QStringLiteral("桁"))}));
    m_sizes->addWidget(rowOf(m_sizes, {label(QStringLiteral("引かれる数と引く数")),
                                       m_subtractionDigits, label(QStringLiteral("桁"))}));
    m_sizes->addWidget(rowOf(m_sizes, {m_multiplicandDigits, label(QStringLiteral("桁 ×")),
                                       m_multiplierDigits, label(QStringLiteral("桁"))}));
    m_sizes->addWidget(rowOf(m_sizes, {label(QStringLiteral("割る数")), m_divisorDigits,
                                       label(QStringLiteral("桁、商")), m_quotientDigits,
                                       label(QStringLiteral("桁")), m_remainder}));

    m_computation = new QLineEdit(m_parameters);
    m_computation->setObjectName(QStringLiteral("MakerComputation"));
    m_computation->setPlaceholderText(
        QStringLiteral("例: 123 × 45、12128316 ÷ 124（空なら乱数で選びます）"));

    m_useOnlyDigit = new QCheckBox(QStringLiteral("見せる数字を"), m_parameters);
    m_useOnlyDigit->setObjectName(QStringLiteral("MakerUseOnlyDigit"));
    m_onlyDigit = spinBox("MakerOnlyDigit", 0, 9, 7, m_parameters);
    // Starts disabled to match the unticked box beside it; the toggled connections below keep the
    // two together from then on.
    m_onlyDigit->setEnabled(false);
    m_useMaxGiven = new QCheckBox(QStringLiteral("手がかりを"), m_parameters);
    m_useMaxGiven->setObjectName(QStringLiteral("MakerUseMaxGiven"));
    m_maxGiven = spinBox("MakerMaxGiven", 0, 200, 8, m_parameters);
    m_maxGiven->setEnabled(false);
    m_count = spinBox("MakerCount", 1, 1000, 10, m_parameters);
    m_budget = new QDoubleSpinBox(m_parameters);
    m_budget->setObjectName(QStringLiteral("MakerBudget"));
    m_budget->setRange(0, 600);
    m_budget->setDecimals(1);
    m_budget->setValue(1);
    m_budget->setSuffix(QStringLiteral(" 秒"));
    m_seed = spinBox("MakerSeed", 0, std::numeric_limits<int>::max(), 1, m_parameters);

    auto* form = new QFormLayout(m_parameters);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("種類"), m_kind);
    form->addRow(QStringLiteral("大きさ"), m_sizes);
    form->addRow(QStringLiteral("計算"), m_computation);
    form->addRow(
        QStringLiteral("テーマ"),
        rowOf(m_parameters, {m_useOnlyDigit, m_onlyDigit, label(QStringLiteral("だけに、")),
                             m_useMaxGiven, m_maxGiven, label(QStringLiteral("個以下に"))}));
    form->addRow(QStringLiteral("作る数"), rowOf(m_parameters, {m_count}));
    form->addRow(QStringLiteral("一問の改良時間"), rowOf(m_parameters, {m_budget}));
    form->addRow(QStringLiteral("乱数の種"), rowOf(m_parameters, {m_seed}));

    m_start = new QPushButton(QStringLiteral("開始(&S)"), this);
    m_start->setObjectName(QStringLiteral("MakerStart"));
    m_stop = new QPushButton(QStringLiteral("停止(&P)"), this);
    m_stop->setObjectName(QStringLiteral("MakerStop"));
    m_stop->setEnabled(false);
    m_print = new QPushButton(QStringLiteral("印刷(&R)…"), this);
    m_print->setObjectName(QStringLiteral("MakerPrint"));
    m_print->setToolTip(QStringLiteral("問題と解答を PDF に書き出します"));
    m_print->setEnabled(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("MakerStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_model = new MadePuzzleModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_table = puzzleTableView(QStringLiteral("MadePuzzles"), m_sorted, this);
    m_table->sortByColumn(MadePuzzleModel::Number, Qt::AscendingOrder);
    m_table->setToolTip(QStringLiteral("ダブルクリックで式の窓に入れます"));

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("MakerPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(fonts::gothic(15));
    m_preview->setPlaceholderText(QStringLiteral("選んだ問題をここに示します"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_parameters);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    auto* results = new QHBoxLayout;
    results->addWidget(m_table, 3);
    results->addWidget(m_preview, 2);
    layout->addLayout(results, 1);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &MakerPage::kindChosen);
    connect(m_useOnlyDigit, &QCheckBox::toggled, m_onlyDigit, &QWidget::setEnabled);
    connect(m_useMaxGiven, &QCheckBox::toggled, m_maxGiven, &QWidget::setEnabled);
    // A typed computation settles the kind and the sizes itself, so those inputs are disabled
    // while the field holds more than spaces. Clearing the field gives them back.
    connect(m_computation, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool drawn = text.trimmed().isEmpty();
        m_kind->setEnabled(drawn);
        m_sizes->setEnabled(drawn);
    });
    connect(m_start, &QPushButton::clicked, this, &MakerPage::start);
    connect(m_stop, &QPushButton::clicked, this, &MakerPage::stop);
    connect(m_print, &QPushButton::clicked, this, &MakerPage::print);
    connect(m_table, &QTableView::doubleClicked, this, &MakerPage::rowDoubleClicked);
    // The selection model exists only once the view has its model, and setting another model on
    // the view would replace it and lose this connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MakerPage::showSelected);
    kindChosen(m_kind->currentIndex());
}

MakerPage::~MakerPage() = default;

void MakerPage::kindChosen(int index) {
    m_sizes->setCurrentIndex(index);
}

// Reads the widgets into options, or returns nullopt after putting the reader's error in the
// status line when the typed computation can't be read. Sizes are filled in for the other kinds as
// well; only operandDigits depends on the kind, since addition and subtraction have a box each.
std::optional<maker::MakerOptions> MakerPage::options() {
    maker::MakerOptions options;
    options.kind = kinds[m_kind->currentIndex()];
    options.sizes.addends = m_addends->value();
    options.sizes.operandDigits =
        options.kind == maker::Kind::Subtraction ? m_subtractionDigits->value() : m_digits->value();
    options.sizes.multiplicandDigits = m_multiplicandDigits->value();
    options.sizes.multiplierDigits = m_multiplierDigits->value();
    options.sizes.divisorDigits = m_divisorDigits->value();
    options.sizes.quotientDigits = m_quotientDigits->value();
    options.sizes.remainder = m_remainder->isChecked();
    const QString typed = m_computation->text().trimmed();
    if (!typed.isEmpty()) {
        const maker::ReadComputation read = maker::readComputation(toCp932(typed));
        if (!read.computation) {
            m_status->setText(fromCp932(read.error));
            return std::nullopt;
        }
        options.given = read.computation;
    }
    // The digit and the limit on givens are set only when their boxes are ticked; otherwise the
    // options keep their defaults.
    if (m_useOnlyDigit->isChecked()) {
        options.onlyDigit = m_onlyDigit->value();
    }
    if (m_useMaxGiven->isChecked()) {
        options.maxGiven = m_maxGiven->value();
    }
    options.puzzles = m_count->value();
    // Seconds become whole milliseconds, 1.5 giving 1500. Rounding rather than truncating matters
    // because tenths such as 0.3 have no exact binary value.
    options.budget = std::chrono::milliseconds(std::lround(m_budget->value() * 1000));
    options.seed = static_cast<std::uint64_t>(m_seed->value());
    return options;
}

void MakerPage::start() {
    if (m_run) {
        return;
    }
    // The options are read before anything is cleared, so a computation that can't be read leaves
    // the earlier puzzles in place.
    const std::optional<maker::MakerOptions> chosen = options();
    if (!chosen) {
        return;
    }
    m_model->clear();
    // Cleared by hand because a model reset empties the view's selection without emitting
    // currentRowChanged, so showSelected() isn't called.
    m_preview->clear();
    m_run = new MakerRun(*chosen, this);
    // Connected before the run starts, so that its first signals have a receiver.
    connect(m_run, &MakerRun::puzzlesMade, this, &MakerPage::puzzlesMade);
    connect(m_run, &MakerRun::finished, this, &MakerPage::runEnded);
    setRunning(true);
    m_status->setText(QStringLiteral("作問中…"));
    m_run->start();
}

void MakerPage::stop() {
    // Only asks the run to end. m_run stays set until runEnded(), so start() keeps refusing in the
    // meantime, and the button is disabled so that the request is made once.
    if (m_run) {
        m_run->stop();
        m_stop->setEnabled(false);
        m_status->setText(QStringLiteral("停止しています…"));
    }
}

void MakerPage::puzzlesMade(const std::vector<maker::MadePuzzle>& puzzles) {
    m_model->append(puzzles);
    // Fits the columns before Rows, which holds the whole puzzle on one line and is left out. The
    // loop relies on Rows coming after the narrow columns in the enum.
    for (int column = 0; column < MadePuzzleModel::Rows; ++column) {
        m_table->resizeColumnToContents(column);
    }
    // Selects the top row as sorted, which also fills the preview, but only when there is no
    // current row, so later batches don't take away the user's choice.
    if (!m_table->currentIndex().isValid()) {
        m_table->selectRow(0);
    }
    // A batch that arrives once the run has ended must not write over the closing message.
    if (m_run) {
        m_status->setText(QStringLiteral("作問中… %1 問").arg(m_model->rowCount()));
    }
}

void MakerPage::runEnded(MakerRun::End end, qint64 made, const QString& message) {
    // The run is the sender of the signal being handled, so it is deleted later from the event
    // loop and not in the middle of its own emit.
    m_run->deleteLater();
    m_run = nullptr;
    setRunning(false);
    switch (end) {
    case MakerRun::End::Completed:
        // Completing with nothing made gets a message of its own, saying that no puzzle met the
        // conditions.
        m_status->setText(made == 0 ? QStringLiteral("条件に合う問題が見つかりませんでした。")
                                    : QStringLiteral("完了 %1 問").arg(made));
        break;
    case MakerRun::End::Stopped:
        m_status->setText(QStringLiteral("停止しました %1 問").arg(made));
        break;
    case MakerRun::End::Failed:
        m_status->setText(message);
        break;
    }
}

void MakerPage::rowDoubleClicked(const QModelIndex& index) {
    // The index comes from the sorted view: its row 0 may be row 5 of the model, and using it
    // unmapped would hand over the wrong puzzle.
    const QModelIndex source = m_sorted->mapToSource(index);
    if (!source.isValid()) {
        return;
    }
    QStringList rows;
    for (const std::string& line : m_model->puzzle(source.row()).lines) {
        rows << fromCp932(line);
    }
    emit layoutChosen(rows.join(QLatin1Char('\n')));
}

void MakerPage::showSelected() {
    const QModelIndex source = m_sorted->mapToSource(m_table->currentIndex());
    // Without a current row the proxy maps an invalid index to an invalid one, and the preview is
    // emptied.
    if (!source.isValid()) {
        m_preview->clear();
        return;
    }
    QStringList rows;
    for (const std::string& line : m_model->puzzle(source.row()).lines) {
        rows << fromCp932(line);
    }
    m_preview->setPlainText(rows.join(QLatin1Char('\n')));
}

// Writes the puzzles in the order the table shows them and returns an empty string on success,
// otherwise the error text. They are numbered afresh from 1, so with the table sorted by
// difficulty the puzzle numbered 7 in the table prints as 1 if it stands first.
QString MakerPage::printTo(const QString& path) const {
    std::vector<sheets::SheetPuzzle> printed;
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        const maker::MadePuzzle& p =
            m_model->puzzle(m_sorted->mapToSource(m_sorted->index(row, 0)).row());
        printed.push_back(
            {static_cast<std::int64_t>(row + 1), p.difficulty, p.given, p.lines, p.answer});
    }
    // encodeName() gives the path in the encoding the file system expects, as the writer takes a
    // std::string and not a QString.
    const sheets::SheetWriteResult done = sheets::writePdf(
        QFile::encodeName(path).toStdString(), printed, {"虫食い算"}, sheets::linkedRenderer());
    return done.ok() ? QString() : QString::fromStdString(done.error);
}

void MakerPage::print() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("問題と解答を PDF に書き出す"), QStringLiteral("mushikuizan.pdf"),
        QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled; the status line is left alone.
    if (path.isEmpty()) {
        return;
    }
    const QString failure = printTo(path);
    m_status->setText(failure.isEmpty() ? QStringLiteral("%1 に書き出しました。").arg(path)
                                        : failure);
}

// Disabling m_parameters covers the inputs inside it, the size boxes included, since rowOf() moved
// them there. Printing needs at least one puzzle and no run in progress, so what a stopped or
// failed run had already delivered can still be printed. The row count is read here, so the model
// must be up to date before the call.
void MakerPage::setRunning(bool running) {
    m_parameters->setEnabled(!running);
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_print->setEnabled(!running && m_model->rowCount() > 0);
}

} // namespace veltrum
