/*
 * Lets the user set the terms for word puzzles, runs the generator and lists what it finds in a
 * sorted table, with a second page for another kind of puzzle. start() reads the controls into a
 * WordSource and GeneratorOptions and creates a GeneratorRun, whose signals fill the table, bar
 * and status line until runEnded() disposes of it. m_run is non-null from start() to runEnded(),
 * also while a stop is pending, and this is what counts as running. The list box and the grade box
 * are read by index, so their items have to keep the order the code expects.
 */
#include "generatorwindow.h"

#include "makerpage.h"
#include "puzzletablemodel.h"
#include "puzzletableview.h"
#include "ui/shared/fonts.h"
#include "ui/shared/japanesefiledialog.h"
#include "ui/shared/screenplacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace veltrum {
namespace {

// The entries of the list box, in order; the last is a file of the user's.
struct ListEntry {
    const char* caption; // UTF-8
    std::optional<BuiltInList> list;
    SymbolSet symbols; // the list's own kinds of character
};

// The list box is filled in this order, and listChosen() and wordSource() use its index to look up
// the entry here.
const ListEntry listEntries[] = {
    {"英語（wamerican）", BuiltInList::English, {true, false, false}},
    {"かな（skkdic の読み）", BuiltInList::Kana, {false, true, false}},
    {"漢字（skkdic の見出し語）", BuiltInList::Kanji, {false, false, true}},
    {"ファイル", std::nullopt, {true, true, true}},
};
// The index of the last entry above; it has to move if entries are added or reordered.
constexpr int fileEntry = 3;

QSpinBox* spinBox(const char* name, int low, int high, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The range has to come before the value, because setValue() clamps to the range in force. A
    // new QSpinBox goes from 0 to 99, so the 100 for MaxPuzzles would become 99.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    return layout;
}

} // namespace

GeneratorWindow::GeneratorWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GeneratorWindow"));
    setWindowTitle(QStringLiteral("作問"));
    setFont(fonts::proportionalGothic(13));

    // The inputs share this one parent so that setRunning() can lock them all with a single call.
    m_parameters = new QWidget(this);
    m_list = new QComboBox(m_parameters);
    m_list->setObjectName(QStringLiteral("WordList"));
    for (const ListEntry& entry : listEntries) {
        m_list->addItem(QString::fromUtf8(entry.caption));
    }
    m_file = new QLineEdit(m_parameters);
    m_file->setObjectName(QStringLiteral("WordFile"));
    m_file->setPlaceholderText(QStringLiteral("1 行に 1 語（シフトJIS か UTF-8）"));
    m_chooseFile = new QPushButton(QStringLiteral("参照…"), m_parameters);
    m_chooseFile->setObjectName(QStringLiteral("ChooseWordFile"));

    m_addends = spinBox("Addends", minAddends, maxAddends, 2, m_parameters);
    // The word lengths start from the defaults of GeneratorOptions, so they are not written down
    // twice.
    const GeneratorOptions defaults;
    m_minLength = spinBox("MinLength", 1, 31, defaults.minWordChars, m_parameters);
    m_maxLength = spinBox("MaxLength", 1, 31, defaults.maxWordChars, m_parameters);
    m_latin = checkBox("Latin", QStringLiteral("英字"), m_parameters);
    m_kana = checkBox("Kana", QStringLiteral("かな"), m_parameters);
    m_kanji = checkBox("Kanji", QStringLiteral("漢字"), m_parameters);
    m_maxPuzzles = spinBox("MaxPuzzles", 0, std::numeric_limits<int>::max(), 100, m_parameters);
    // Shown in place of the minimum, 0, which the run takes as no limit.
    m_maxPuzzles->setSpecialValueText(QStringLiteral("すべて"));
    // Words in a mixed order by default: in the list's own order the first hundred puzzles all
    // share the list's first words (an English run would open with "aardvark" a hundred times).
    m_useSeed = checkBox("UseSeed", QStringLiteral("乱数の種"), m_parameters);
    m_useSeed->setChecked(true);
    m_seed = spinBox("Seed", 0, std::numeric_limits<int>::max(), 1, m_parameters);
    m_grades = new QComboBox(m_parameters);
    m_grades->setObjectName(QStringLiteral("Grades"));
    // keptGrades() chooses by position: item 0 keeps all grades, item 1 the two easiest, and items
    // 2 to 5 one grade each.
    for (const char* item :
         {"すべて", "推理だけで解ける（初級・中級）", "初級", "中級", "上級", "難問"}) {
        m_grades->addItem(QString::fromUtf8(item));
    }

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_chooseFile);
    auto* form = new QFormLayout(m_parameters);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("単語リスト"), m_list);
    form->addRow(QStringLiteral("ファイル"), fileRow);
    form->addRow(QStringLiteral("足す語の数"), row({m_addends}));
    form->addRow(QStringLiteral("語の長さ（字）"),
                 row({m_minLength, new QLabel(QStringLiteral("から"), m_parameters), m_maxLength,
                      new QLabel(QStringLiteral("まで"), m_parameters)}));
    form->addRow(QStringLiteral("使う文字"), row({m_latin, m_kana, m_kanji}));
    form->addRow(QStringLiteral("見つける数"), row({m_maxPuzzles}));
    form->addRow(QStringLiteral("語の順"), row({m_useSeed, m_seed}));
    form->addRow(QStringLiteral("級"), row({m_grades}));

    m_start = new QPushButton(QStringLiteral("開始(&S)"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_stop = new QPushButton(QStringLiteral("停止(&P)"), this);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_stop->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("GeneratorStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_model = new PuzzleTableModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting compares the values the model gives under this role instead of the displayed text.
    m_sorted->setSortRole(PuzzleTableModel::sortRole);
    m_table = puzzleTableView(QStringLiteral("Puzzles"), m_sorted, this);
    m_table->sortByColumn(PuzzleTableModel::Interest, Qt::DescendingOrder);
    m_table->setToolTip(QStringLiteral("ダブルクリックで問題欄に入れます"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_progress, 1);
    // Two pages: 覆面算 from a word list, and 虫食い算 from true computations.
    auto* wordPage = new QWidget(this);
    auto* layout = new QVBoxLayout(wordPage);
    layout->addWidget(m_parameters);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    m_makerPage = new MakerPage(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("GeneratorPages"));
    pages->addTab(wordPage, QStringLiteral("覆面算"));
    pages->addTab(m_makerPage, QStringLiteral("虫食い算"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(pages);
    resize(640, 560);
    keepOnScreen(*this);

    connect(m_list, &QComboBox::currentIndexChanged, this, &GeneratorWindow::listChosen);
    connect(m_chooseFile, &QPushButton::clicked, this, &GeneratorWindow::chooseWordFile);
    // The seed box starts enabled and the check box starts checked, so the two agree before the
    // first toggle.
    connect(m_useSeed, &QCheckBox::toggled, m_seed, &QWidget::setEnabled);
    // The lengths stay a range: moving one end past the other takes the other along.
    connect(m_minLength, &QSpinBox::valueChanged, this,
            [this](int low) { m_maxLength->setValue(std::max(low, m_maxLength->value())); });
    // The two handlers set each other off but come to rest. With 3 to 5, raising the low end to 8
    // sets the high end to 8; its handler then sets the low end to min(8, 8) = 8, which changes
    // nothing and sends no further signal.
    connect(m_maxLength, &QSpinBox::valueChanged, this,
            [this](int high) { m_minLength->setValue(std::min(high, m_minLength->value())); });
    connect(m_start, &QPushButton::clicked, this, &GeneratorWindow::start);
    connect(m_stop, &QPushButton::clicked, this, &GeneratorWindow::stop);
    connect(m_table, &QTableView::doubleClicked, this, &GeneratorWindow::rowDoubleClicked);
    connect(m_makerPage, &MakerPage::layoutChosen, this, &GeneratorWindow::layoutChosen);
    // The box selected its first entry while it was being filled, before the connection existed,
    // so that entry's character kinds and the disabled file row are applied here by hand.
    listChosen(0);
}

GeneratorWindow::~GeneratorWindow() = default;

bool GeneratorWindow::isRunning() const {
    return m_run != nullptr;
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
    // Asks both pages to stop without waiting. The run ends a little later and runEnded() then
    // clears up behind the hidden window.
    stop();
    m_makerPage->stop();
    event->accept();
}

void GeneratorWindow::listChosen(int index) {
    const ListEntry& entry = listEntries[index];
    // Ticks the kinds of character that the list is made of. This overwrites the user's own ticks
    // each time another list is chosen; they can be changed again afterwards.
    m_latin->setChecked(entry.symbols.latin);
    m_kana->setChecked(entry.symbols.kana);
    m_kanji->setChecked(entry.symbols.kanji);
    m_file->setEnabled(index == fileEntry);
    m_chooseFile->setEnabled(index == fileEntry);
}

void GeneratorWindow::chooseWordFile() {
    QFileDialog dialog(this, QStringLiteral("単語リストを開く"));
    // The dialog opens in the folder of the file already named, or in the current directory when
    // the field is blank.
    const QString chosen = m_file->text().trimmed();
    setUpFileDialog(dialog, QFileDialog::AcceptOpen,
                    chosen.isEmpty() ? QDir::currentPath() : QFileInfo(chosen).absolutePath());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        m_file->setText(dialog.selectedFiles().front());
    }
}

GeneratorOptions GeneratorWindow::options() const {
    GeneratorOptions options;
    options.addends = m_addends->value();
    options.minWordChars = m_minLength->value();
    options.maxWordChars = m_maxLength->value();
    options.symbols = {m_latin->isChecked(), m_kana->isChecked(), m_kanji->isChecked()};
    options.maxPuzzles = m_maxPuzzles->value();
    // Without the tick the seed keeps its default from GeneratorOptions, and the words are taken
    // in the list's own order.
    if (m_useSeed->isChecked()) {
        options.seed = static_cast<std::uint64_t>(m_seed->value());
    }
    return options;
}

WordSource GeneratorWindow::wordSource() const {
    WordSource source;
    source.builtIn = listEntries[m_list->currentIndex()].list;
    // Filled in even when a built-in list is chosen; the run looks at builtIn first and ignores
    // the file then. Both paths are passed as bytes in the file system's encoding.
    source.file = QFile::encodeName(m_file->text().trimmed()).toStdString();
    source.root = QFile::encodeName(m_wordListRoot).toStdString();
    return source;
}

void GeneratorWindow::start() {
    if (m_run) {
        return;
    }
    const WordSource source = wordSource();
    // This and the check of the character kinds come before anything is cleared, so a refused
    // start leaves the earlier puzzles in the table.
    if (!source.builtIn && source.file.empty()) {
        m_status->setText(QStringLiteral("単語リストのファイルを選んでください。"));
        return;
    }
    const GeneratorOptions chosen = options();
    if (!chosen.symbols.latin && !chosen.symbols.kana && !chosen.symbols.kanji) {
        m_status->setText(QStringLiteral("使う文字を一つ以上選んでください。"));
        return;
    }
    m_model->clear();
    // Marks the word count as not yet known, and showFoundCount() leaves it out while it is
    // negative. Zero is a real count and is shown.
    m_usableWords = -1;
    m_progress->setValue(0);
    // The window is the parent, so a run still going when the window is destroyed goes with it,
    // and its destructor stops and joins the thread.
    m_run = new GeneratorRun(source, chosen, keptGrades(), this);
    connect(m_run, &GeneratorRun::wordsLoaded, this, [this](qint64 words) {
        m_usableWords = words;
        showFoundCount(QStringLiteral("作問中…"));
    });
    connect(m_run, &GeneratorRun::puzzlesFound, this, &GeneratorWindow::puzzlesFound);
    connect(m_run, &GeneratorRun::progressed, this,
            [this](double part) { m_progress->setValue(static_cast<int>(part * 1000)); });
    connect(m_run, &GeneratorRun::finished, this, &GeneratorWindow::runEnded);
    setRunning(true);
    m_status->setText(QStringLiteral("単語リストを読んでいます…"));
    // Started after the connections are made and the controls locked, so no signal of the run is
    // missed.
    m_run->start();
}

void GeneratorWindow::stop() {
    if (m_run) {
        // A request: m_run stays set until finished arrives, so start() refuses a second run in
        // the meantime. The button is disabled because asking again would add nothing.
        m_run->stop();
        m_stop->setEnabled(false);
        m_status->setText(QStringLiteral("停止しています…"));
    }
}

// The grades the chosen item keeps, by deduction::Grade.
std::array<bool, 4> GeneratorWindow::keptGrades() const {
    switch (m_grades->currentIndex()) {
    case 1:
        return {true, true, false, false};
    case 2:
    case 3:
    case 4:
    case 5: {
        std::array<bool, 4> one{};
        // The single grades begin at item 2, so item 4 sets one[2], the third grade, and leaves
        // the other three false.
        one[static_cast<std::size_t>(m_grades->currentIndex() - 2)] = true;
        return one;
    }
    default:
        return {true, true, true, true};
    }
}

void GeneratorWindow::puzzlesFound(const std::vector<GeneratedPuzzle>& puzzles,
                                   const std::vector<int>& grades) {
    // The rows go in before the columns are measured, or the new puzzles would not count towards
    // the widths.
    m_model->append(puzzles, grades);
    // Puzzles and solutions are shown whole (a narrow window scrolls rather than cutting a
    // solution short). Sized here, not by the header's own mode, which looks only at the rows
    // in view when it resizes and so cuts rows that the sort brings up later.
    m_table->resizeColumnToContents(PuzzleTableModel::Puzzle);
    m_table->resizeColumnToContents(PuzzleTableModel::Solution);
    if (m_run) {
        showFoundCount(QStringLiteral("作問中…"));
    }
}

void GeneratorWindow::runEnded(GeneratorRun::End end, const QString& message) {
    // This slot runs inside the run's own finished signal, so deleting the run here directly would
    // destroy an object that is still emitting. deleteLater() waits for the event loop, and
    // clearing the pointer lets a new run start at once.
    m_run->deleteLater();
    m_run = nullptr;
    setRunning(false);
    switch (end) {
    case GeneratorRun::End::Completed:
        // Filled by hand, since reports are thinned out and a run that reaches its limit of
        // puzzles ends partway through the words.
        m_progress->setValue(m_progress->maximum());
        showFoundCount(QStringLiteral("完了"));
        break;
    case GeneratorRun::End::Stopped:
        showFoundCount(QStringLiteral("停止しました"));
        break;
    case GeneratorRun::End::Failed:
        // The reason takes the place of the count; puzzles delivered before the failure stay in
        // the table.
        m_status->setText(message);
        break;
    }
}

void GeneratorWindow::showFoundCount(const QString& state) {
    // Counts the rows of the source model, which are the puzzles kept, not those generated and
    // left out for their grade.
    QString text = QStringLiteral("%1 %2 問").arg(state).arg(m_model->rowCount());
    if (m_usableWords >= 0) {
        text += QStringLiteral("（使える単語 %1 語）").arg(m_usableWords);
    }
    m_status->setText(text);
}

void GeneratorWindow::rowDoubleClicked(const QModelIndex& index) {
    // The row clicked is a position in the sorted view, so it has to be translated before it can
    // index the model. The third row shown may be the model's fortieth.
    const QModelIndex source = m_sorted->mapToSource(index);
    if (source.isValid()) {
        emit puzzleChosen(m_model->puzzle(source.row()));
    }
}

void GeneratorWindow::setRunning(bool running) {
    // Disabling the parent does not touch the children's own settings, so a file row that
    // listChosen() disabled is still disabled when the parameters are enabled again.
    m_parameters->setEnabled(!running);
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
}

} // namespace veltrum
