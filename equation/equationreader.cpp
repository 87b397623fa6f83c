// The equation reader: each line an equation of words, + − × ÷ and parentheses, checked for
// its first fault in reading order, then turned into a program for the search (a division on
// either side rewritten as a product) and one for the reference as written.
#include "equationtext.h"
#include "readers.h"

namespace veltrum::equation::detail {
namespace {

// The order of the kinds matters outside this struct: readEquationLine uses kind as an index into
// its table of printed characters, so Plus to Equals must stay at 1 to 5.
struct Token {
    enum Kind : std::uint8_t { WordToken, Plus, Minus, Times, Divide, Equals, Open, Close };
    Kind kind = WordToken;
    // Where a fault at this token is reported; a word takes the column of its first character.
    int column = 0;
    int word = 0; // WordToken: index into the puzzle's words
};

// Splits a line into words and operators. Blanks separate; they never join.
std::vector<Token> tokenize(const std::vector<Char>& chars, int line, WordBuilder& builder) {
    std::vector<Token> tokens;
    std::vector<const Char*> word;
    // Closes the word being gathered, if there is one. It runs at a blank, before an operator and
    // at the end of the line, so several blanks in a row add no tokens.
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
        // kind is still unset on this path, so the code after the switch relies on this call not
        // returning.
        default:
            failNotASymbol(line, c);
        }
        // The word in front of the operator has to become a token first, or A+B would come out
        // with the operator ahead of A.
        endWord();
        tokens.push_back({kind, c.column, 0});
    }
    // A line may end right after a word, with no blank or operator to close it.
    endWord();
    return tokens;
}

std::string nestingTooDeep() {
    return std::string(text::nestingTooDeepHead) + std::to_string(maxNesting) +
           std::string(text::nestingTooDeepTail);
}

// Equals is left out on purpose: it separates the two sides and has faults of its own in
// checkEquationSyntax.
bool isBinaryOperator(Token::Kind kind) {
    return kind == Token::Plus || kind == Token::Minus || kind == Token::Times ||
           kind == Token::Divide;
}

// Finds the first fault of an equation line, in reading order.
void checkEquationSyntax(const std::vector<Token>& tokens, int line, int endColumn) {
    std::vector<const Token*> open; // parentheses still open
    const Token* equals = nullptr;
    const Token* previous = nullptr;
    // The whole state of the check: either an operand is due, or something that may follow one. In
    // A + (B) = C it turns false at A, true at +, stays true at (, turns false at B, stays false
    // at ), turns true at = and false at C.
    bool expectOperand = true;
    for (const Token& token : tokens) {
        if (expectOperand) {
            switch (token.kind) {
            case Token::WordToken:
                expectOperand = false;
                break;
            case Token::Open:
                open.push_back(&token);
                // Tested after the push, so maxNesting levels pass and one more fails. This also
                // bounds the recursion in ExpressionParser, which goes one level deeper for each
                // parenthesis.
                if (open.size() > static_cast<std::size_t>(maxNesting)) {
                    fail(line, token.column, nestingTooDeep());
                }
                break;
            case Token::Close:
                // The fault is placed at the token that caused it, not at the closing parenthesis:
                // at the ( in "()" and at the + in "(A + )".
                if (previous != nullptr && previous->kind == Token::Open) {
                    fail(line, previous->column, text::emptyParentheses);
                }
                if (previous != nullptr && isBinaryOperator(previous->kind)) {
                    fail(line, previous->column, text::operatorWithoutRight);
                }
                fail(line, token.column,
                     open.empty() ? text::unopenedParenthesis : text::emptyParentheses);
            case Token::Equals:
                // The order of these tests picks the message: "= =" first, then an operator with
                // nothing after it, as in "A + =", then an open parenthesis, as in "( =". What
                // remains is an = that starts the line.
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
                // Two operands side by side, as in A (B + C): a product has to be written with its
                // sign. The next case is not reached, because fail does not return.
                fail(line, token.column, text::missingOperator);
            case Token::Close:
                if (open.empty()) {
                    fail(line, token.column, text::unopenedParenthesis);
                }
                // A closed parenthesis is a complete operand, so expectOperand stays false and an
                // operator, another ) or = may follow.
                open.pop_back();
                break;
            case Token::Equals:
                // No parenthesis may reach across the =. Each side is therefore balanced by
                // itself, which lets the parser read the sides as two separate expressions. The
                // innermost open one is reported.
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
    // The line ended where an operand was due. When the last token is a (, neither test below
    // applies and the check for open parentheses reports it.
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
    // A line without tokens also ends up here, since previous is null and nothing is open. There
    // is no token to point at, so the fault goes to the end of the line.
    if (equals == nullptr) {
        fail(line, endColumn, text::missingEquals);
    }
}

// Expression trees, built from tokens that passed checkEquationSyntax.
struct Node {
    // Push marks a leaf, where only word counts and both children stay -1. For the other operators
    // word is unused, and left and right are indexes into the vector that holds the nodes.
    Op op = Op::Push;
    int word = 0;
    int left = -1;
    int right = -1;
};

// Recursive descent with a method for each level of precedence: expression for + and −, term for ×
// and ÷, factor for a word or a parenthesis. It checks nothing itself, so the tokens must have
// passed checkEquationSyntax. Each method returns the index of the node on top of what it read.
// The calls must run expression, skipEquals, expression.
class ExpressionParser {
public:
    ExpressionParser(const std::vector<Token>& tokens, std::vector<Node>& nodes)
        : m_tokens(tokens), m_nodes(nodes) {}

    // Each new node takes the tree so far as its left child, so operators of one level group from
    // the left: A − B − C becomes (A − B) − C. It stops at =, at ) or at the end and leaves that
    // token to the caller.
    int expression() {
        int left = term();
        while (at(Token::Plus) || at(Token::Minus)) {
            const Op op = m_tokens[m_position++].kind == Token::Plus ? Op::Add : Op::Sub;
            left = add({op, 0, left, term()});
        }
        return left;
    }
    // Must be called right after the left side's expression(), which stops exactly on the =.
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
    // A parenthesis gets no node of its own; it shows only in the shape of the tree. The index is
    // returned unchanged from the inner expression.
    int factor() {
        const Token& token = m_tokens[m_position++];
        if (token.kind == Token::Open) {
            const int inner = expression();
            ++m_position; // the closing parenthesis
            return inner;
        }
        return add({Op::Push, token.word, -1, -1});
    }
    // The bound matters on the right side, which ends with the tokens and not with a token that
    // stops the loops.
    bool at(Token::Kind kind) const {
        return m_position < m_tokens.size() && m_tokens[m_position].kind == kind;
    }
    // Nodes are named by index because the vector may move them as it grows. Children are added
    // before their parent.
    int add(Node node) {
        m_nodes.push_back(node);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // Both vectors are held by reference and must outlive the parser.
    const std::vector<Token>& m_tokens;
    std::vector<Node>& m_nodes;
    std::size_t m_position = 0;
};

// The tree's postfix program, appended. Walked with a stack of its own, not by recursion: a
// chain of a thousand terms is a tree a thousand deep.
void appendProgram(const std::vector<Node>& nodes, int root, Program& program) {
    struct Visit {
        int node;
        // False on the first visit, which schedules the operands; true on the second, when both
        // are already in the program and the operator can follow.
        bool operandsDone;
    };
    std::vector<Visit> pending{{root, false}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        const Node& node = nodes[static_cast<std::size_t>(visit.node)];
        if (node.op == Op::Push || visit.operandsDone) {
            program.push_back({node.op, node.word});
        } else {
            // Pushed in reverse, because the last one pushed is visited first: left, right, then
            // the operator. A − B × C comes out as A B C × −.
            pending.push_back({visit.node, true});
            pending.push_back({node.right, false});
            pending.push_back({node.left, false});
        }
    }
}

Program programOf(const std::vector<Node>& nodes, int root) {
    Program program;
    appendProgram(nodes, root, program);
    return program;
}

bool holdsDivision(const std::vector<Node>& nodes, int root) {
    // An explicit stack here too, for the same deep chains. The order of the visits makes no
    // difference to the answer.
    std::vector<int> pending{root};
    while (!pending.empty()) {
        const Node& node = nodes[static_cast<std::size_t>(pending.back())];
        pending.pop_back();
        if (node.op == Op::Div) {
            return true;
        }
        if (node.op != Op::Push) {
            pending.push_back(node.left);
            pending.push_back(node.right);
        }
    }
    return false;
}

// left = right, with a division on either side turned into a product: a ÷ b = r holds
// exactly when b ≠ 0 and a = b × r. Divisions deeper inside stay, and the equation is then
// checked only once all its digits are known.
Equation searchEquation(std::vector<Node>& nodes, int left, int right) {
    Equation equation;
    // Each turn takes one division off the top of a side and adds only a product, so the loop
    // ends. For A ÷ B ÷ C = D the first turn gives A ÷ B = C × D and the second A = B × (C × D),
    // with C and B recorded as nonzero.
    for (;;) {
        // Copies: the push_back below may move the nodes.
        const Node l = nodes[static_cast<std::size_t>(left)];
        const Node r = nodes[static_cast<std::size_t>(right)];
        if (l.op == Op::Div) {
            // The product alone loses the condition on the divisor: with a = 0 and b = 0, a = b ×
            // r would hold for any r. So the divisor is kept as a program that must not come to 0.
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
    // Looked up after the rewriting, because a product can bury a division. A ÷ B = C ÷ D becomes
    // A = B × (C ÷ D), where the second division is no longer on top and stays.
    equation.exactOnly = holdsDivision(nodes, left) || holdsDivision(nodes, right);
    // Both sides go into one program that computes left − right, so the equation holds when the
    // result is 0. A + B = C becomes A B + C −.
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
    // The reference keeps the two sides apart, as written and with their divisions. searchEquation
    // only appends nodes, so the trees at left and right stay as they were.
    puzzle.sourceEquations.push_back({programOf(nodes, left), programOf(nodes, right)});
    puzzle.equations.push_back(searchEquation(nodes, left, right));

    PrintedRow row;
    for (const Token& token : tokens) {
        switch (token.kind) {
        case Token::WordToken:
            // A piece is either a word, by index and without text, or a text with -1 in place of
            // the index.
            row.pieces.push_back({token.word, {}});
            break;
        case Token::Open:
            row.pieces.push_back({-1, "("});
            break;
        case Token::Close:
            row.pieces.push_back({-1, ")"});
            break;
        default: {
            // Indexed by kind, so Times, which is 3, prints as " * ". The 0 in front fills the
            // place of WordToken, which has its own case above.
            static constexpr char ascii[] = {0, '+', '-', '*', '/', '='};
            row.pieces.push_back({-1, {' ', ascii[token.kind], ' '}});
        }
        }
    }
    puzzle.printed.push_back(std::move(row));
}

} // namespace

void readEquationLines(const std::vector<ContentLine>& lines, WordBuilder& words,
                       CompiledPuzzle& puzzle) {
    int equations = 0;
    for (const ContentLine& line : lines) {
        // Counted before the line is read: maxEquations lines pass, and the next one fails before
        // its words reach the builder.
        if (++equations > maxEquations) {
            fail(line.number, 1, text::tooManyEquations);
        }
        const std::vector<Token> tokens = tokenize(line.chars, line.number, words);
        readEquationLine(tokens, line.number, line.endColumn(), puzzle);
    }
}

} // namespace veltrum::equation::detail
