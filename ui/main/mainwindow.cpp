/*
 * Builds the fixed-size main window from layout tables and turns its clicks into calls on the
 * core's commands. The constructor creates the widgets in stages, and later stages use what
 * earlier ones made: the maker tools need Memo1 and the menu, and the tab chain needs the hint
 * panel's buttons. Once the widgets exist, signals reach the handlers, which run core commands
 * through guarded() or busy() and pass them the window itself and, where needed, the shared
 * m_state. Puzzles from the generator window arrive by signal and go into the same state and
 * memos.
 */
#include "mainwindow.h"

#include "busycommand.h"
#include "commands/problemfilecommands.h"
#include "commands/reportcommand.h"
#include "commands/solutionview.h"
#include "commands/solvecommand.h"
#include "commands/windowcommands.h"
#include "files/generatedproblem.h"
#include "hintpanel.h"
#include "liveverdict.h"
#include "ui/equation/equationwindow.h"
#include "ui/generator/generatorwindow.h"
#include "ui/shared/aboutbox.h"
#include "ui/shared/compactradiostyle.h"
#include "ui/shared/enterkey.h"
#include "ui/shared/exceptionmessage.h"
#include "ui/shared/fonts.h"
#include "ui/shared/framedbox.h"
#include "ui/shared/helpwindow.h"
#include "ui/shared/memoedit.h"
#include "ui/shared/numberbox.h"
#include "ui/shared/screenplacement.h"
#include "ui/shared/uitext.h"
#include "ui/shared/userdialogs.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace veltrum {
namespace {

// The layout tables below use absolute pixels within this client area. The rightmost edge is that
// of GroupBox1, 384 + 168 = 552, inside 559; the lowest is shared by Memo3, 328 + 65 = 393, and
// the bottom row of buttons, 360 + 33 = 393, inside 407.
constexpr int clientWidth = 559;
constexpr int clientHeight = 407;
constexpr QPoint initialPosition(657, 500);

// The layout tables are constexpr and so hold this tag instead of a QFont, which fontOf() builds
// at run time.
enum class Face { Gothic, ProportionalGothic };

QFont fontOf(Face face, int pixelSize) {
    return face == Face::Gothic ? fonts::gothic(pixelSize) : fonts::proportionalGothic(pixelSize);
}

// One row per memo. The memo value, not the row's place in the table, selects the slot in m_memos;
// a Memo without a row would leave a null pointer there.
struct MemoLayout {
    Memo memo;
    const char* name;
    QRect geometry;
    Face face;
    int pixelSize;
    MemoEdit::Wrap wrap;
    // False makes createMemo() build a NumberBox, and the row's wrap value is then not read.
    bool verticalScrollBar;
    // False still lets a click give the memo the focus; only the Tab key passes over it.
    bool tabStop;
};

// Memo1, Memo2, Memo4 and Memo6 are right-aligned and wrap; Memo3 and Memo5 are left-aligned,
// never wrap and scroll both ways.
constexpr auto wrap = MemoEdit::Wrap::AtRightEdge;
constexpr auto noWrap = MemoEdit::Wrap::Never;
// clang-format off
constexpr MemoLayout memoLayouts[] = {
    // memo       name     geometry              face                     px  wrap    vbar   tab
    {Memo::Memo1, "Memo1", {16, 20, 265, 217},  Face::Gothic,             15, wrap,   true,  true},
    {Memo::Memo2, "Memo2", {304, 20, 241, 217}, Face::Gothic,             15, wrap,   true,  false},
    {Memo::Memo3, "Memo3", {16, 328, 265, 65},  Face::Gothic,             13, noWrap, true,  false},
    {Memo::Memo4, "Memo4", {328, 0, 41, 17},    Face::Gothic,             13, wrap,   false, false},
    {Memo::Memo5, "Memo5", {16, 256, 265, 57},  Face::ProportionalGothic, 13, noWrap, true,  true},
    {Memo::Memo6, "Memo6", {416, 0, 41, 17},    Face::ProportionalGothic, 13, wrap,   false, true},
};
// clang-format on

struct LabelLayout {
    const char* name;
    QPoint position;
    const char* caption; // UTF-8
    Face face;
    int pixelSize;
    int memoBelow; // top row of the memo right below the heading; 0 where there is room
};

// 注釈 and 結果 stand in the 15 rows between the memos above and below them: at 13 pixels
// their glyphs fit there with a row clear above and two above the memo they head, where 15
// or 14 left them touching one memo or the other.
constexpr LabelLayout labelLayouts[] = {
    {"Label2", {16, 0}, "問題", Face::ProportionalGothic, 16, 0},
    {"Label1", {304, 0}, "解", Face::Gothic, 16, 0},
    {"Label3", {376, 0}, "番目/", Face::Gothic, 13, 0},
    {"Label7", {464, 0}, "個中", Face::ProportionalGothic, 15, 0},
    {"Label4", {16, 240}, "注釈", Face::ProportionalGothic, 13, 256},
    {"Label5", {16, 312}, "結果", Face::ProportionalGothic, 13, 328},
};

// Moves a heading's text down (or up) inside its label so that its glyphs end at least two rows
// above the memo below (the font's ink box may reach a row lower than the drawn glyphs), never
// above the label's own top.
void settleAbove(QLabel* label, int memoTop) {
    const QFontMetrics metrics(label->font());
    const QRect ink = metrics.tightBoundingRect(label->text()); // around the baseline
    // tightBoundingRect() measures from the baseline, with rows above it negative. Adding the
    // ascent turns both edges into rows counted from the top of the text line.
    const int inkTop = metrics.ascent() + ink.top();
    const int inkBottom = metrics.ascent() + ink.bottom();
    // For Label4, at y 240 above Memo5 at 256, an inkBottom of 12 gives 256 - 3 - (240 + 12) = 1:
    // the text moves down one row, its last inked row is 253, and rows 254 and 255 stay clear. A
    // negative result moves the text up, but no further than -inkTop, where the ink reaches the
    // label's top; there the gap to the memo may be smaller.
    const int drop = std::max(memoTop - 3 - (label->y() + inkBottom), -inkTop);
    label->setContentsMargins(0, drop, 0, 0);
}

struct ButtonLayout {
    Button button;
    const char* name;
    QRect geometry; // within GroupBox1 for Button4 .. Button7
    // UTF-8, as createButtons() decodes it.
    const char* caption;
    int pixelSize; // "ＭＳ ゴシック"; 0 takes the font of GroupBox1
};

// Button4 to Button7 count from the corner of GroupBox1, which createButtons() puts at (384, 256):
// Button4 at (8, 16) therefore stands at (392, 272) in the client area. Button7 ends at 128 + 35 =
// 163, inside the frame's width of 168.
constexpr ButtonLayout buttonLayouts[] = {
    {Button::Button1, "Button1", {312, 360, 65, 33}, "解く", 12},
    {Button::Button2, "Button2", {472, 320, 65, 33}, "消去", 12},
    {Button::Button3, "Button3", {472, 360, 65, 33}, "終了", 12},
    {Button::Button4, "Button4", {8, 16, 33, 25}, "先頭", 0},
    {Button::Button5, "Button5", {48, 16, 33, 25}, "前", 0},
    {Button::Button6, "Button6", {88, 16, 33, 25}, "後", 0},
    {Button::Button7, "Button7", {128, 16, 35, 25}, "最後", 0},
    {Button::Button8, "Button8", {312, 320, 65, 33}, "問題読込", 11},
    {Button::Button9, "Button9", {392, 320, 65, 33}, "問題保存", 11},
    {Button::Button10, "Button10", {392, 360, 65, 33}, "結果保存", 11},
};

// Relies on Button4 to Button7 being consecutive in the Button enum; a value inserted between them
// would land in the frame too.
bool inNavigationFrame(Button button) {
    return button >= Button::Button4 && button <= Button::Button7;
}

// Memo4 and Memo6, the boxes without scroll bars, hold one number each.
MemoEdit* createMemo(const MemoLayout& layout, QWidget* client) {
    if (!layout.verticalScrollBar) {
        return new NumberBox(client);
    }
    const Qt::Alignment alignment =
        layout.wrap == MemoEdit::Wrap::AtRightEdge ? Qt::AlignRight : Qt::AlignLeft;
    auto* edit = new MemoEdit(layout.wrap, alignment, client);
    // Both bars are fixed on or off, not shown as needed, so the text area keeps its width while
    // lines are added. In Memo1 that width decides where lines wrap, and the solver reads the
    // displayed lines.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(
        layout.wrap == MemoEdit::Wrap::Never ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return edit;
}

} // namespace

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/veltrum/veltrum-32.png"));
}

// CustomizeWindowHint turns off the default title bar hints, so only those named here are asked
// for; there is no maximize button, in keeping with the fixed size. m_ownDialogs is declared
// before m_dialogs in the class and so is initialised first, which the use of m_ownDialogs.get()
// depends on.
TForm1::TForm1(UserDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_ownDialogs(dialogs ? nullptr : std::make_unique<SystemDialogs>()),
      m_dialogs(dialogs ? dialogs : m_ownDialogs.get()), m_helpFile(installedHelpFile()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrum"));
    setWindowIcon(applicationIcon());
    setFont(fonts::proportionalGothic(16));

    auto* client = new QWidget(this);
    client->setFixedSize(clientWidth, clientHeight);
    setCentralWidget(client);

    createMemos(client);
    createLabels(client);
    createButtons(client);
    createOutputModeGroup(client);
    createMenu();
    createMakerTools();
    createHintPanel();
    chainTabOrder();
    connectCommands();

    // Taken after the menu bar and the hint dock are in place, so that sizeHint() counts them.
    // Anything added to the window later has to fit into the size fixed here.
    setFixedSize(sizeHint()); // the client area, the menu bar and the status bar; fixed
    keepOnScreen(*this, initialPosition);

    m_aboutBox = new TAboutBox(this);
    // The core's start-up command is handed this window as its WindowOperations, which index
    // straight into the widget arrays, so it has to wait until those are filled.
    FormCreate();
    memo(Memo::Memo1)->setFocus();
}

// Defined here, where userdialogs.h makes UserDialogs a complete type; the unique_ptr member needs
// that to delete it, and the header only declares the class.
TForm1::~TForm1() = default;

void TForm1::createMemos(QWidget* client) {
    for (const MemoLayout& layout : memoLayouts) {
        MemoEdit* edit = createMemo(layout, client);
        edit->setObjectName(QLatin1String(layout.name));
        edit->setGeometry(layout.geometry);
        edit->setFont(fontOf(layout.face, layout.pixelSize));
        edit->setFocusPolicy(layout.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        m_memos[static_cast<std::size_t>(layout.memo)] = edit;
        connect(edit, &MemoEdit::insertRefused, this,
                [this](int limit) { m_dialogs->showMessage(this, uitext::insertTooLong(limit)); });
    }
}

void TForm1::createLabels(QWidget* client) {
    for (const LabelLayout& layout : labelLayouts) {
        auto* label = new QLabel(QString::fromUtf8(layout.caption), client);
        label->setObjectName(QLatin1String(layout.name));
        label->setFont(fontOf(layout.face, layout.pixelSize));
        label->move(layout.position);
        // Comes before adjustSize() because the contents margin it sets is part of the label's
        // size hint. In the other order the label would keep its old height and could cut off
        // lowered text.
        if (layout.memoBelow != 0) {
            settleAbove(label, layout.memoBelow);
        }
        label->adjustSize();
    }
}

void TForm1::createButtons(QWidget* client) {
    // The frame must exist before the loop, which makes it the parent of four buttons. Its
    // 12-pixel font is the one a button with pixelSize 0 inherits.
    m_navigation = new FramedBox({}, client);
    m_navigation->setObjectName(QStringLiteral("GroupBox1"));
    m_navigation->setGeometry(384, 256, 168, 49);
    m_navigation->setFont(fonts::gothic(12));

    for (const ButtonLayout& layout : buttonLayouts) {
        QWidget* parent = inNavigationFrame(layout.button) ? m_navigation : client;
        auto* button = new QPushButton(QString::fromUtf8(layout.caption), parent);
        button->setObjectName(QLatin1String(layout.name));
        button->setGeometry(layout.geometry);
        if (layout.pixelSize != 0) {
            button->setFont(fonts::gothic(layout.pixelSize));
        }
        button->setAutoDefault(false);
        pressOnEnter(button);
        m_buttons[static_cast<std::size_t>(layout.button)] = button;
    }
}

void TForm1::createOutputModeGroup(QWidget* client) {
    m_outputMode = new FramedBox(QStringLiteral("結果出力"), client);
    m_outputMode->setObjectName(QStringLiteral("RadioGroup1"));
    m_outputMode->setGeometry(285, 272, 94, 33);
    m_outputMode->setFont(fonts::proportionalGothic(12));
    // Two items side by side in 94 pixels, below the title on the top line: the window's own
    // style, with smaller indicators closer to their text.
    auto* compact = new CompactRadioStyle;
    // QWidget::setStyle() does not take ownership, so the group box is made the parent and deletes
    // the style along with itself.
    compact->setParent(m_outputMode);
    const QString items[] = {QStringLiteral("追加"), QStringLiteral("上書")};
    // Index 0 is append and index 1 overwrite, the order that selectOutputMode() and
    // selectedOutputMode() count on. Both buttons share one parent, so Qt keeps at most one of
    // them checked.
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i], m_outputMode);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        item->setStyle(compact);
        // Item 0 starts at 5 and item 1 at 5 + 45 = 50; the second ends at 50 + 43 = 93, just
        // inside the group's 94 pixels.
        item->setGeometry(5 + 45 * i, 11, 43, 17); // two columns
        m_outputModeItems[static_cast<std::size_t>(i)] = item;
    }
}

void TForm1::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setFont(QApplication::font(bar)); // the system's menu font, not the window's

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* exit = file->addAction(QStringLiteral("Exit(&X)"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TForm1::Exit1Click);

    QMenu* tools = bar->addMenu(QStringLiteral("ツール(&T)"));
    // createMakerTools() finds the menu by this object name and uses the result without a null
    // check, so the two must change together.
    tools->setObjectName(QStringLiteral("Tools1"));
    QAction* equations = tools->addAction(QStringLiteral("覆面算の式(&E)…"));
    equations->setObjectName(QStringLiteral("EquationWindow1"));
    connect(equations, &QAction::triggered, this, &TForm1::EquationWindow1Click);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* contents = help->addAction(QStringLiteral("&Help"));
    contents->setObjectName(QStringLiteral("Help2"));
    connect(contents, &QAction::triggered, this, &TForm1::Help2Click);
    QAction* about = help->addAction(QStringLiteral("バージョン情報(&A)"));
    about->setObjectName(QStringLiteral("A1"));
    connect(about, &QAction::triggered, this, &TForm1::A1Click);
}

void TForm1::createMakerTools() {
    m_liveVerdict = new LiveVerdict(*this, *this, *memo(Memo::Memo1));

    // 表示 between File and ツール; the generator at the end of ツール.
    QMenuBar* bar = menuBar();
    auto* tools = bar->findChild<QMenu*>(QStringLiteral("Tools1"));
    auto* view = new QMenu(QStringLiteral("表示(&V)"), bar);
    view->setObjectName(QStringLiteral("View1"));
    view->addAction(m_liveVerdict->toggleAction());
    bar->insertMenu(tools->menuAction(), view);

    QAction* generator = tools->addAction(QStringLiteral("作問(&G)…"));
    generator->setObjectName(QStringLiteral("Generator1"));
    connect(generator, &QAction::triggered, this, &TForm1::showGeneratorWindow);
}

// The hint panel stands in a dock below the client area, so that every control above keeps
// its place and the client area its size.
void TForm1::createHintPanel() {
    m_hintPanel = new HintPanel(
        [this] {
            // Read anew at each call, so the panel gets Memo1 as it stands then: its displayed
            // lines, converted to code page 932 by memoLine().
            std::vector<std::string> lines;
            for (int i = 0; i < memoLineCount(Memo::Memo1); ++i) {
                lines.push_back(memoLine(Memo::Memo1, i));
            }
            return lines;
        },
        [this](const std::vector<std::string>& rows) {
            // Clearing first makes the rows replace whatever Memo2 showed; an empty list leaves it
            // blank.
            setMemoText(Memo::Memo2, {});
            for (const std::string& row : rows) {
                appendMemoLine(Memo::Memo2, row);
            }
        });
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("HintDock"));
    // A plain empty widget set as the title bar hides the dock's title. With no dock features
    // either, the user cannot close, move or float the panel.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(m_hintPanel);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

void TForm1::showGeneratorWindow() {
    // The window is built once and then reused, so its signals are connected once. Connecting them
    // at every opening would deliver one chosen puzzle several times.
    if (!m_generatorWindow) {
        m_generatorWindow = new GeneratorWindow(this);
        connect(m_generatorWindow, &GeneratorWindow::puzzleChosen, this,
                &TForm1::takeGeneratedPuzzle);
        connect(m_generatorWindow, &GeneratorWindow::layoutChosen, this,
                [this](const QString& layout) {
                    // Must come first: it creates m_equationWindow if there is none yet, and the
                    // next line uses the pointer unchecked.
                    EquationWindow1Click();
                    m_equationWindow->setPuzzleText(layout);
                });
    }
    m_generatorWindow->show();
    m_generatorWindow->raise();
    m_generatorWindow->activateWindow();
}

void TForm1::takeGeneratedPuzzle(const GeneratedPuzzle& puzzle) {
    // An exception here ends in the error box and guarded() returns normally, so the main window
    // comes to the front in either case.
    guarded([&] { showProblemFile(generatedProblem(puzzle, "Veltrum"), m_state, *this); });
    raise();
    activateWindow();
}

// Memo1, Button1, the navigation frame, Button8, Button9, Button2, Button10, Button3, Memo5,
// Memo6, RadioGroup1. Memo2, Memo3 and Memo4 sit in the chain too but take no tab stop.
void TForm1::chainTabOrder() {
    auto button = [this](Button b) -> QWidget* { return m_buttons[static_cast<std::size_t>(b)]; };
    QWidget* const chain[] = {
        memo(Memo::Memo1),
        button(Button::Button1),
        memo(Memo::Memo2),
        memo(Memo::Memo3),
        button(Button::Button4),
        button(Button::Button5),
        button(Button::Button6),
        button(Button::Button7),
        button(Button::Button8),
        button(Button::Button9),
        button(Button::Button2),
        button(Button::Button10),
        button(Button::Button3),
        memo(Memo::Memo4),
        memo(Memo::Memo5),
        memo(Memo::Memo6),
        m_outputModeItems[0],
        m_outputModeItems[1],
        m_hintPanel->findChild<QWidget*>(QStringLiteral("HintButton")),
        m_hintPanel->findChild<QWidget*>(QStringLiteral("ExplainButton")),
    };
    // The 20 entries give 19 pairs, and the i + 1 bound stops at the last. They are linked from
    // front to back because setTabOrder(a, b) moves b to just behind a: linking (b, c) before (a,
    // b) would take b away from c.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    }
}

void TForm1::connectCommands() {
    using Handler = void (TForm1::*)();
    // A button left out of this table would be shown but do nothing when clicked. clicked()
    // carries a bool that these handlers do not take; Qt lets a slot drop trailing arguments.
    constexpr std::pair<Button, Handler> handlers[] = {
        {Button::Button1, &TForm1::Button1Click}, {Button::Button2, &TForm1::Button2Click},
        {Button::Button3, &TForm1::Button3Click}, {Button::Button4, &TForm1::Button4Click},
        {Button::Button5, &TForm1::Button5Click}, {Button::Button6, &TForm1::Button6Click},
        {Button::Button7, &TForm1::Button7Click}, {Button::Button8, &TForm1::Button8Click},
        {Button::Button9, &TForm1::Button9Click}, {Button::Button10, &TForm1::Button10Click},
    };
    for (const auto& [button, handler] : handlers) {
        connect(m_buttons[static_cast<std::size_t>(button)], &QPushButton::clicked, this, handler);
    }
}

void TForm1::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        // Held until the error box is closed, as the dialog operations in mainwindowoperations.cpp
        // do around their own boxes.
        const UserTurn turn;
        m_dialogs->showError(this, exceptionMessage(std::current_exception()));
    }
}

void TForm1::busy(const std::function<void()>& command) {
    // Lives until guarded() has returned, so it spans the whole command and also the error box
    // that may follow it.
    const BusyCommand busy;
    guarded(command);
}

void TForm1::FormCreate() {
    // The veltrum:: qualifier selects the core's free function. Unqualified, the name would find
    // this member function instead; the same holds for the handlers below.
    guarded([this] { veltrum::FormCreate(m_state, *this); });
}

// The solve disables every button, which pushes the focus on to the next control that takes
// it (the annotation memo); give it back to where it was once the buttons are enabled again.
void TForm1::Button1Click() {
    // A QPointer turns null if the widget is destroyed while the solve runs, where a plain pointer
    // would dangle.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    busy([this] { veltrum::Button1Click(m_state, *this); });
    // The focus is left alone if nothing had it, if its widget is gone or still disabled, or if it
    // was in another window.
    if (focused && focused->isEnabled() && focused->window() == this) {
        focused->setFocus();
    }
}

void TForm1::Button2Click() {
    // WindowOperations has no call for the hint panel, so the core's command cannot reset it and
    // the handler does so itself.
    m_hintPanel->reset();
    guarded([this] { veltrum::Button2Click(m_state, *this); });
}

void TForm1::Button3Click() {
    guarded([this] { veltrum::Button3Click(m_state, *this); });
}

// The four navigation handlers use guarded() and not busy(): there is no busy cursor, and clicks
// given in quick succession are not thrown away.
void TForm1::Button4Click() {
    guarded([this] { veltrum::Button4Click(m_state, *this); });
}

void TForm1::Button5Click() {
    guarded([this] { veltrum::Button5Click(m_state, *this); });
}

void TForm1::Button6Click() {
    guarded([this] { veltrum::Button6Click(m_state, *this); });
}

void TForm1::Button7Click() {
    guarded([this] { veltrum::Button7Click(m_state, *this); });
}

void TForm1::Button8Click() {
    // A file dialog the command opens goes through runFileDialog(), which holds a UserTurn inside
    // this busy stretch while the user chooses.
    busy([this] { veltrum::Button8Click(m_state, *this); });
}

void TForm1::Button9Click() {
    // Unlike the commands of Button8 and Button10, this one is not given m_state, only the window
    // and what its operations return.
    busy([this] { veltrum::Button9Click(*this); });
}

void TForm1::Button10Click() {
    busy([this] { veltrum::Button10Click(m_state, *this); });
}

// The window's close button does the same: the window closes and the program ends.
void TForm1::Exit1Click() {
    guarded([this] { veltrum::Exit1Click(*this); });
}

void TForm1::Help2Click() {
    // Checked at each click, not once at start-up, so a page that has since appeared or vanished,
    // or a path changed by setHelpFile(), is noticed.
    if (!QFileInfo::exists(m_helpFile)) {
        m_dialogs->showMessage(this, uitext::helpMissing(m_helpFile));
        return;
    }
    if (!m_helpWindow) {
        m_helpWindow = new HelpWindow(this);
    }
    // The path is handed over on each call, so a help window kept from an earlier click is not
    // tied to the path of that time.
    m_helpWindow->showPage(m_helpFile, this);
}

void TForm1::A1Click() {
    // exec() runs its own event loop and returns once the box is closed; the one box made in the
    // constructor serves every call.
    m_aboutBox->exec();
}

void TForm1::EquationWindow1Click() {
    if (!m_equationWindow) {
        // Shares the dialogs in use, so those passed to the constructor serve this window as well.
        m_equationWindow = new EquationWindow(*m_dialogs, this);
    }
    // show() does nothing for a window already visible, so raising and activating it brings one
    // hidden behind others to the front.
    m_equationWindow->show();
    m_equationWindow->raise();
    m_equationWindow->activateWindow();
}

} // namespace veltrum
