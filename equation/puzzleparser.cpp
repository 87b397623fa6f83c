// Reads the lines of an equation puzzle into a CompiledPuzzle, or the first fault in them.
#include "engine.h"
#include "equationtext.h"
#include "puzzlemodel.h"

#include "text/cp932chars.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

namespace veltrum::equation {
namespace {

using detail::Cell;
using detail::CompiledPuzzle;
using detail::Instr;
using detail::LineItem;
using detail::Op;
using detail::Program;

// Thrown inside the parser only; parsePuzzle turns it into its result.
struct Fault {
    ParseError error;
};

[[noreturn]] void fail(int line, int column, std::string_view message) {
    throw Fault{ParseError{line, column, std::string(message)}};
}

// One character of a line, folded as the addition reader folds a word.
struct Char {
    enum Kind : std::uint8_t {
        Blank,
        Digit,
        Symbol,
        Hidden,
        Plus,
        Minus, // also a rule character
        Times,
        Divide,
        Equals,
        Open,
        Close,
        RuleOnly, // ─ ―: only in a rule
        Invalid,
    };
    Kind kind = Invalid;
    std::string folded; // the symbol's bytes for Symbol, the digit for Digit
    int column = 0;     // from 1
};

Char::Kind classify(const std::string& folded) {
    if (folded.size() == 1) {
        const char c = folded[0];
        if (c == ' ' || c == '\t' || c == '\r') {
            return Char::Blank;
        }
        return c >= '0' && c <= '9' ? Char::Digit : Char::Invalid;
    }
    if (folded.size() != 2) {
        return Char::Invalid;
    }
    const unsigned code =
        (static_cast<unsigned char>(folded[0]) << 8) | static_cast<unsigned char>(folded[1]);
    switch (code) {
    case 0x817B: // ＋ (and +)
        return Char::Plus;
    case 0x817C: // － (and -, −)
        return Char::Minus;
    case 0x8196: // ＊ (and *)
    case 0x817E: // ×
        return Char::Times;
    case 0x815E: // ／ (and /)
    case 0x8180: // ÷
        return Char::Divide;
    case 0x8181: // ＝ (and =)
        return Char::Equals;
    case 0x8169: // （ (and ()
        return Char::Open;
    case 0x816A: // ） (and ))
        return Char::Close;
    case 0x81A0: // □
    case 0x8148: // ？ (and ?)
        return Char::Hidden;
    case 0x849F: // ─
    case 0x815C: // ―
        return Char::RuleOnly;
    default:
        return Char::Symbol;
    }
}

std::vector<Char> splitChars(std::string_view line) {
    std::vector<Char> chars;
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
        const bool pair = isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size();
        const std::size_t length = pair ? 2 : 1;
        Char c;
        c.folded = narrowDigits(widenAscii(line.substr(i, length)));
        c.kind = classify(c.folded);
        c.column = ++column;
        chars.push_back(std::move(c));
        i += length;
    }
    return chars;
}

bool isBlankLine(const std::vector<Char>& chars) {
    for (const Char& c : chars) {
        if (c.kind != Char::Blank) {
            return false;
        }
    }
    return true;
}

bool isRule(const std::vector<Char>& chars) {
    bool any = false;
    for (const Char& c : chars) {
        if (c.kind == Char::Minus || c.kind == Char::RuleOnly) {
            any = true;
        } else if (c.kind != Char::Blank) {
            return false;
        }
    }
    return any;
}

struct Token {
    enum Kind : std::uint8_t { WordToken, Plus, Minus, Times, Divide, Equals, Open, Close };
    Kind kind = WordToken;
    int column = 0;
    int word = 0; // WordToken: index into the puzzle's words
};

// Builds the puzzle's words and unknowns while the lines are read, in reading order.
class PuzzleBuilder {
public:
    explicit PuzzleBuilder(CompiledPuzzle& puzzle) : m_puzzle(puzzle) {}

    // One word from its characters (leading character first).
    int addWord(const std::vector<const Char*>& chars, int line) {
        if (chars.size() > static_cast<std::size_t>(maxWordLength)) {
            fail(line, chars.front()->column, text::wordTooLong);
        }
        detail::Word word;
        word.cells.resize(chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i) {
            word.cells[chars.size() - 1 - i] = cellOf(*chars[i], line);
        }
        m_puzzle.words.push_back(std::move(word));
        m_heads.push_back(m_puzzle.words.back().cells.back());
        return static_cast<int>(m_puzzle.words.size()) - 1;
    }

    // Numbers the unknowns: symbols first, then hidden digits, each in order of appearance.
    void finish() {
        const int symbols = static_cast<int>(m_puzzle.symbolTexts.size());
        m_puzzle.symbolCount = symbols;
        m_puzzle.hiddenCount = m_hiddenCount;
        const auto renumber = [&](Cell& cell) {
            if (cell >= hiddenTag) {
                cell = symbols + (cell - hiddenTag);
            }
        };
        for (detail::Word& word : m_puzzle.words) {
            for (Cell& cell : word.cells) {
                renumber(cell);
            }
        }
        for (Cell& head : m_heads) {
            renumber(head);
        }
        m_puzzle.writtenWordCount = static_cast<int>(m_puzzle.words.size());
        m_puzzle.minDigit.assign(static_cast<std::size_t>(symbols + m_hiddenCount), 0);
        if (!m_puzzle.rules.allowLeadingZero) {
            for (Cell head : m_heads) {
                if (!detail::isFixed(head)) {
                    m_puzzle.minDigit[static_cast<std::size_t>(head)] = 1;
                }
            }
        }
    }

private:
    // Hidden digits are numbered from here until finish() knows the number of symbols.
    static constexpr int hiddenTag = 1 << 20;

    Cell cellOf(const Char& c, int line) {
        const int base = m_puzzle.rules.base;
        switch (c.kind) {
        case Char::Digit: {
            const int digit = c.folded[0] - '0';
            if (digit >= base) {
                fail(line, c.column, text::digitNotInBase);
            }
            return detail::fixedDigitCell(digit);
        }
        case Char::Hidden:
            return hiddenTag + m_hiddenCount++;
        case Char::Symbol: {
            auto [slot, isNew] =
                m_symbols.try_emplace(c.folded, static_cast<int>(m_puzzle.symbolTexts.size()));
            if (isNew) {
                if (slot->second >= base) {
                    fail(line, c.column, text::tooManySymbols);
                }
                m_puzzle.symbolTexts.push_back(c.folded);
            }
            return slot->second;
        }
        default:
            fail(line, c.column, text::notASymbol);
        }
    }

    CompiledPuzzle& m_puzzle;
    std::map<std::string, int> m_symbols; // folded text → symbol number
    int m_hiddenCount = 0;
    std::vector<Cell> m_heads; // first cell of every written word
};

// Splits a line into words and operators. Blanks separate; they never join.
std::vector<Token> tokenize(const std::vector<Char>& chars, int line, PuzzleBuilder& builder) {
    std::vector<Token> tokens;
    std::vector<const Char*> word;
    const auto endWord = [&] {
        if (!word.empty()) {
            tokens.push_back({Token::WordToken, word.front()->column, builder.addWord(word, line)});
            word.clear();
        }
    };
    for (const Char& c : chars) {
        Token::Kind kind;
        switch (c.kind) {
        case Char::Digit:
        case Char::Symbol:
        case Char::Hidden:
            word.push_back(&c);
            continue;
        case Char::Blank:
            endWord();
            continue;
        case Char::Plus:
            kind = Token::Plus;
            break;
        case Char::Minus:
            kind = Token::Minus;
            break;
        case Char::Times:
            kind = Token::Times;
            break;
        case Char::Divide:
            kind = Token::Divide;
            break;
        case Char::Equals:
            kind = Token::Equals;
            break;
        case Char::Open:
            kind = Token::Open;
            break;
        case Char::Close:
            kind = Token::Close;
            break;
        default:
            fail(line, c.column, text::notASymbol);
        }
        endWord();
        tokens.push_back({kind, c.column, 0});
    }
    endWord();
    return tokens;
}

bool isBinaryOperator(Token::Kind kind) {
    return kind == Token::Plus || kind == Token::Minus || kind == Token::Times ||
           kind == Token::Divide;
}

// Finds the first fault of an equation line, in reading order.
void checkEquationSyntax(const std::vector<Token>& tokens, int line, int endColumn) {
    std::vector<const Token*> open; // parentheses still open
    const Token* equals = nullptr;
    const Token* previous = nullptr;
    bool expectOperand = true;
    for (const Token& token : tokens) {
        if (expectOperand) {
            switch (token.kind) {
            case Token::WordToken:
                expectOperand = false;
                break;
            case Token::Open:
                open.push_back(&token);
                break;
            case Token::Close:
                if (previous != nullptr && previous->kind == Token::Open) {
                    fail(line, previous->column, text::emptyParentheses);
                }
                if (previous != nullptr && isBinaryOperator(previous->kind)) {
                    fail(line, previous->column, text::operatorWithoutRight);
                }
                fail(line, token.column,
                     open.empty() ? text::unopenedParenthesis : text::emptyParentheses);
            case Token::Equals:
                if (previous != nullptr && previous->kind == Token::Equals) {
                    fail(line, token.column, text::doubleEquals);
                }
                if (previous != nullptr && isBinaryOperator(previous->kind)) {
                    fail(line, previous->column, text::operatorWithoutRight);
                }
                if (!open.empty()) {
                    fail(line, open.back()->column, text::unclosedParenthesis);
                }
                fail(line, token.column, text::emptyLeftSide);
            default: // a binary operator with nothing on its left
                fail(line, token.column, text::operatorWithoutLeft);
            }
        } else {
            switch (token.kind) {
            case Token::WordToken:
            case Token::Open:
                fail(line, token.column, text::missingOperator);
            case Token::Close:
                if (open.empty()) {
                    fail(line, token.column, text::unopenedParenthesis);
                }
                open.pop_back();
                break;
            case Token::Equals:
                if (!open.empty()) {
                    fail(line, open.back()->column, text::unclosedParenthesis);
                }
                if (equals != nullptr) {
                    fail(line, token.column, text::secondEquals);
                }
                equals = &token;
                expectOperand = true;
                break;
            default:
                expectOperand = true;
                break;
            }
        }
        previous = &token;
    }
    if (expectOperand && previous != nullptr) {
        if (previous->kind == Token::Equals) {
            fail(line, previous->column, text::emptyRightSide);
        }
        if (isBinaryOperator(previous->kind)) {
            fail(line, previous->column, text::operatorWithoutRight);
        }
    }
    if (!open.empty()) {
        fail(line, open.back()->column, text::unclosedParenthesis);
    }
    if (equals == nullptr) {
        fail(line, endColumn, text::missingEquals);
    }
}

// Expression trees, built from tokens that passed checkEquationSyntax.
struct Node {
    Op op = Op::Push;
    int word = 0;
    int left = -1;
    int right = -1;
};

class ExpressionParser {
public:
    ExpressionParser(const std::vector<Token>& tokens, std::vector<Node>& nodes)
        : m_tokens(tokens), m_nodes(nodes) {}

    int expression() {
        int left = term();
        while (at(Token::Plus) || at(Token::Minus)) {
            const Op op = m_tokens[m_position++].kind == Token::Plus ? Op::Add : Op::Sub;
            left = add({op, 0, left, term()});
        }
        return left;
    }
    void skipEquals() { ++m_position; }

private:
    int term() {
        int left = factor();
        while (at(Token::Times) || at(Token::Divide)) {
            const Op op = m_tokens[m_position++].kind == Token::Times ? Op::Mul : Op::Div;
            left = add({op, 0, left, factor()});
        }
        return left;
    }
    int factor() {
        const Token& token = m_tokens[m_position++];
        if (token.kind == Token::Open) {
            const int inner = expression();
            ++m_position; // the closing parenthesis
            return inner;
        }
        return add({Op::Push, token.word, -1, -1});
    }
    bool at(Token::Kind kind) const {
        return m_position < m_tokens.size() && m_tokens[m_position].kind == kind;
    }
    int add(Node node) {
        m_nodes.push_back(node);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    const std::vector<Token>& m_tokens;
    std::vector<Node>& m_nodes;
    std::size_t m_position = 0;
};

void appendProgram(const std::vector<Node>& nodes, int root, Program& program) {
    const Node& node = nodes[static_cast<std::size_t>(root)];
    if (node.op != Op::Push) {
        appendProgram(nodes, node.left, program);
        appendProgram(nodes, node.right, program);
    }
    program.push_back({node.op, node.word});
}

Program programOf(const std::vector<Node>& nodes, int root) {
    Program program;
    appendProgram(nodes, root, program);
    return program;
}

bool holdsDivision(const std::vector<Node>& nodes, int root) {
    const Node& node = nodes[static_cast<std::size_t>(root)];
    return node.op == Op::Div || (node.op != Op::Push && (holdsDivision(nodes, node.left) ||
                                                          holdsDivision(nodes, node.right)));
}

// left = right, with a division on either side turned into a product: a ÷ b = r holds
// exactly when b ≠ 0 and a = b × r. Divisions deeper inside stay, and the equation is then
// checked only once all its digits are known.
detail::Equation searchEquation(std::vector<Node>& nodes, int left, int right) {
    detail::Equation equation;
    for (;;) {
        // Copies: the push_back below may move the nodes.
        const Node l = nodes[static_cast<std::size_t>(left)];
        const Node r = nodes[static_cast<std::size_t>(right)];
        if (l.op == Op::Div) {
            equation.nonZero.push_back(programOf(nodes, l.right));
            nodes.push_back({Op::Mul, 0, l.right, right});
            left = l.left;
            right = static_cast<int>(nodes.size()) - 1;
        } else if (r.op == Op::Div) {
            equation.nonZero.push_back(programOf(nodes, r.right));
            nodes.push_back({Op::Mul, 0, left, r.right});
            left = static_cast<int>(nodes.size()) - 1;
            right = r.left;
        } else {
            break;
        }
    }
    equation.exactOnly = holdsDivision(nodes, left) || holdsDivision(nodes, right);
    equation.program = programOf(nodes, left);
    appendProgram(nodes, right, equation.program);
    equation.program.push_back({Op::Sub, 0});
    return equation;
}

void readEquationLine(const std::vector<Token>& tokens, int line, int endColumn,
                      CompiledPuzzle& puzzle) {
    checkEquationSyntax(tokens, line, endColumn);
    std::vector<Node> nodes;
    ExpressionParser parser(tokens, nodes);
    const int left = parser.expression();
    parser.skipEquals();
    const int right = parser.expression();
    puzzle.sourceEquations.push_back({programOf(nodes, left), programOf(nodes, right)});
    puzzle.equations.push_back(searchEquation(nodes, left, right));

    std::vector<LineItem> items;
    for (const Token& token : tokens) {
        switch (token.kind) {
        case Token::WordToken:
            items.push_back({LineItem::WordItem, token.word, 0});
            break;
        case Token::Open:
            items.push_back({LineItem::OpenItem, 0, 0});
            break;
        case Token::Close:
            items.push_back({LineItem::CloseItem, 0, 0});
            break;
        default: {
            static constexpr char ascii[] = {0, '+', '-', '*', '/', '='};
            items.push_back({LineItem::OperatorItem, 0, ascii[token.kind]});
        }
        }
    }
    puzzle.lines.push_back(std::move(items));
}

struct ContentLine {
    int number = 0; // from 1
    std::vector<Char> chars;
};

// The layout's rows: multiplicand; × multiplier; rule; partial products (one per multiplier
// digit, none for one digit) and a rule; the product.
class LayoutReader {
public:
    LayoutReader(const std::vector<ContentLine>& lines, PuzzleBuilder& builder,
                 CompiledPuzzle& puzzle)
        : m_lines(lines), m_builder(builder), m_puzzle(puzzle) {}

    void read() {
        detail::LayoutRows& rows = m_puzzle.layoutRows;
        rows.multiplicand = numberRow(0, false);
        if (m_lines.size() < 2 || firstMark(m_lines[1]) != Char::Times) {
            const ContentLine& at = m_lines.size() < 2 ? m_lines[0] : m_lines[1];
            fail(at.number, firstColumn(at), text::layoutMultiplierMissing);
        }
        rows.multiplier = numberRow(1, true);
        const int digits = static_cast<int>(m_puzzle.words[rows.multiplier].cells.size());
        expectRule(2);
        std::size_t next = 3;
        std::size_t end = next; // the second rule, or the end
        while (end < m_lines.size() && !isRule(m_lines[end].chars)) {
            ++end;
        }
        const auto rowCount = end - next;
        const auto wanted = static_cast<std::size_t>(digits > 1 ? digits : 0);
        if (digits == 1 && end < m_lines.size()) {
            const ContentLine& at = m_lines[rowCount > 0 ? next : end];
            fail(at.number, firstColumn(at),
                 rowCount > 0 ? text::layoutPartialExtra : text::layoutProductMissing);
        }
        if (digits > 1) {
            if (rowCount > wanted) {
                const ContentLine& extra = m_lines[next + wanted];
                fail(extra.number, firstColumn(extra),
                     end < m_lines.size() ? text::layoutPartialExtra : text::layoutRuleMissing);
            }
            if (rowCount < wanted) {
                const ContentLine& at = m_lines[std::min(end, m_lines.size() - 1)];
                fail(at.number, firstColumn(at), text::layoutPartialMissing);
            }
            if (end == m_lines.size()) { // the partial products but no rule nor product
                const ContentLine& last = m_lines.back();
                fail(last.number, static_cast<int>(last.chars.size()) + 1, text::layoutRuleMissing);
            }
            for (; next < end; ++next) {
                rows.partials.push_back(numberRow(next, false));
            }
            ++next; // the second rule
        }
        if (next >= m_lines.size()) {
            const ContentLine& last = m_lines.back();
            fail(last.number, static_cast<int>(last.chars.size()) + 1, text::layoutProductMissing);
        }
        if (isRule(m_lines[next].chars)) {
            fail(m_lines[next].number, firstColumn(m_lines[next]), text::layoutProductMissing);
        }
        rows.product = numberRow(next, false);
        if (next + 1 < m_lines.size()) {
            const ContentLine& extra = m_lines[next + 1];
            fail(extra.number, firstColumn(extra), text::layoutExtraLine);
        }
        deriveEquations();
    }

private:
    static Char::Kind firstMark(const ContentLine& line) {
        for (const Char& c : line.chars) {
            if (c.kind != Char::Blank) {
                return c.kind;
            }
        }
        return Char::Blank;
    }
    static int firstColumn(const ContentLine& line) {
        for (const Char& c : line.chars) {
            if (c.kind != Char::Blank) {
                return c.column;
            }
        }
        return 1;
    }

    void expectRule(std::size_t index) {
        if (index >= m_lines.size()) {
            const ContentLine& last = m_lines.back();
            fail(last.number, static_cast<int>(last.chars.size()) + 1, text::layoutRuleMissing);
        }
        if (!isRule(m_lines[index].chars)) {
            fail(m_lines[index].number, firstColumn(m_lines[index]), text::layoutRuleMissing);
        }
    }

    // One number, its blanks ignored; the multiplier's row starts with ×.
    int numberRow(std::size_t index, bool multiplier) {
        const ContentLine& line = m_lines[index];
        std::vector<const Char*> word;
        bool markSeen = !multiplier;
        for (const Char& c : line.chars) {
            switch (c.kind) {
            case Char::Blank:
                break;
            case Char::Digit:
            case Char::Symbol:
            case Char::Hidden:
                if (!markSeen) {
                    fail(line.number, c.column, text::layoutMultiplierMissing);
                }
                word.push_back(&c);
                break;
            case Char::Times:
                if (!markSeen && word.empty()) {
                    markSeen = true;
                    break;
                }
                [[fallthrough]];
            case Char::Plus:
            case Char::Minus:
            case Char::Divide:
            case Char::Equals:
            case Char::Open:
            case Char::Close:
            case Char::RuleOnly:
                fail(line.number, c.column, text::layoutRowNotOneNumber);
            default:
                fail(line.number, c.column, text::notASymbol);
            }
        }
        if (word.empty()) {
            fail(line.number, static_cast<int>(line.chars.size()) + 1, text::layoutRowNotOneNumber);
        }
        return m_builder.addWord(word, line.number);
    }

    // Each partial product is the multiplicand times one digit of the multiplier, that digit
    // being the very cell of the multiplier's row; the partial products, each shifted by its
    // place, add up to the product.
    void deriveEquations() {
        const detail::LayoutRows rows = m_puzzle.layoutRows;
        const auto push = [](int word) { return Instr{Op::Push, word}; };
        if (rows.partials.empty()) {
            detail::Equation equation;
            equation.program = {push(rows.multiplicand),
                                push(rows.multiplier),
                                {Op::Mul, 0},
                                push(rows.product),
                                {Op::Sub, 0}};
            m_puzzle.equations.push_back(std::move(equation));
            return;
        }
        const std::vector<Cell> multiplier = m_puzzle.words[rows.multiplier].cells;
        Program sum;
        for (std::size_t place = 0; place < rows.partials.size(); ++place) {
            const int digit = derivedWord({multiplier[place]});
            detail::Equation equation;
            equation.program = {push(rows.multiplicand),
                                push(digit),
                                {Op::Mul, 0},
                                push(rows.partials[place]),
                                {Op::Sub, 0}};
            m_puzzle.equations.push_back(std::move(equation));

            std::vector<Cell> shifted(place, detail::fixedDigitCell(0));
            const auto& partial = m_puzzle.words[rows.partials[place]].cells;
            shifted.insert(shifted.end(), partial.begin(), partial.end());
            sum.push_back(push(place == 0 ? rows.partials[0] : derivedWord(std::move(shifted))));
            if (place > 0) {
                sum.push_back({Op::Add, 0});
            }
        }
        sum.push_back(push(rows.product));
        sum.push_back({Op::Sub, 0});
        detail::Equation total;
        total.program = std::move(sum);
        m_puzzle.equations.push_back(std::move(total));
    }

    int derivedWord(std::vector<Cell> cells) {
        m_puzzle.words.push_back({std::move(cells)});
        return static_cast<int>(m_puzzle.words.size()) - 1;
    }

    const std::vector<ContentLine>& m_lines;
    PuzzleBuilder& m_builder;
    CompiledPuzzle& m_puzzle;
};

bool looksLikeLayout(const std::vector<ContentLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isRule(lines[i].chars)) {
            return true;
        }
    }
    if (lines.size() >= 2) {
        for (const Char& c : lines[1].chars) {
            if (c.kind != Char::Blank) {
                return c.kind == Char::Times;
            }
        }
    }
    return false;
}

void readPuzzle(std::span<const std::string> lines, CompiledPuzzle& puzzle) {
    if (puzzle.rules.base < minBase || puzzle.rules.base > maxBase) {
        fail(0, 0, text::baseOutOfRange);
    }
    std::vector<ContentLine> content;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        if (raw.empty() || raw.front() == '#') {
            continue;
        }
        ContentLine line{static_cast<int>(i) + 1, splitChars(raw)};
        if (!isBlankLine(line.chars)) {
            content.push_back(std::move(line));
        }
    }
    if (content.empty()) {
        fail(0, 0, text::noEquation);
    }
    PuzzleBuilder builder(puzzle);
    if (looksLikeLayout(content)) {
        puzzle.layout = true;
        LayoutReader(content, builder, puzzle).read();
    } else {
        int equations = 0;
        for (const ContentLine& line : content) {
            if (++equations > maxEquations) {
                fail(line.number, 1, text::tooManyEquations);
            }
            const std::vector<Token> tokens = tokenize(line.chars, line.number, builder);
            readEquationLine(tokens, line.number, static_cast<int>(line.chars.size()) + 1, puzzle);
        }
    }
    builder.finish();
    detail::compileSearchPlan(puzzle);
}

} // namespace

ParseResult parsePuzzle(std::span<const std::string> lines, const Rules& rules) {
    auto puzzle = std::make_shared<CompiledPuzzle>();
    puzzle->rules = rules;
    try {
        readPuzzle(lines, *puzzle);
    } catch (const Fault& fault) {
        return {std::nullopt, fault.error};
    }
    return {Puzzle(std::move(puzzle)), std::nullopt};
}

} // namespace veltrum::equation
