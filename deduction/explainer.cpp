// The step-by-step solver behind explainPuzzle: each round applies the simplest rule that
// still moves and records what it read and changed, with its sentence.
#include "deduction.h"

#include "casesplit.h"
#include "deduction/phrasetexts.h"
#include "model.h"
#include "propagation.h"
#include "sentences.h"

#include <algorithm>
#include <bit>

namespace veltrum::deduction {
namespace {

// Turns a phrase view into an owned string, because C++20 has no operator+ for std::string and
// std::string_view. The += operator does take a view, so a few lines below append phrases without
// it.
std::string str(std::string_view text) {
    return std::string(text);
}

// Walks one puzzle from its initial state to an end. Each rule method works on a copy of m_state,
// builds its sentence by comparing the copy with m_state, and hands both to record(), which makes
// the copy current. A rule returns true after one recorded step and false when it has none; m_done
// tells run() that the puzzle has ended.
class Explainer {
public:
    // The model and the result are kept by reference, so both must outlive the Explainer.
    Explainer(const Model& model, Explanation& result, const ExplainOptions& options)
        : m_model(model), m_result(result), m_state(initialState(model)) {
        m_budget.cancel = options.cancel;
    }

    // Every recorded step restarts the round, so a simple rule gets another chance before a harder
    // one is tried. The allFixed test comes first: once each symbol has one digit, finishSolved()
    // decides between a solution and a contradiction.
    void run() {
        while (!m_done) {
            if (allFixed(m_model, m_state)) {
                finishSolved();
                break;
            }
            // The short circuit is what enforces the order: a rule runs if those before it
            // returned false. The levels given by ruleLevel() must not fall along this chain, or a
            // step could be graded harder than the simplest one available.
            const bool moved = lastCarry() || leadingNotZero() || single() || columnSum() ||
                               hiddenSingle() || nakedSubset(2) || columnPair() || nakedSubset(3) ||
                               nines() || caseSplit();
            // A cancelled split also returns false, but it has set m_done, so the loop condition
            // ends that case.
            if (!moved && !m_done) {
                break; // cannot happen: a split always removes a digit or ends the puzzle
            }
        }
        // Copied after the loop, so the count is also filled in when the run was cancelled or
        // ended in a contradiction.
        m_result.branchNodes = m_budget.nodes;
    }

private:
    // Records the step from m_state to `after` and moves on to it.
    Step& record(Rule rule, std::vector<int> columns, std::vector<int> letters, const State& after,
                 std::string sentence) {
        // The differences are taken against m_state, so they must be collected before m_state is
        // replaced below. The returned reference points into m_result.steps and is good until the
        // next step is pushed.
        Step step;
        step.rule = rule;
        step.level = ruleLevel(rule);
        step.columns = std::move(columns);
        step.letters = std::move(letters);
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            const DigitSet left = after.candidates[letter];
            // Bits set before and clear now. From {1,2,3} to {1,3} the masks are 1110 and 1010, so
            // removed is 0100, the digit 2.
            const DigitSet removed = m_state.candidates[letter] & ~left;
            if (removed != 0) {
                step.changes.push_back({letter, removed, left});
            }
            // Listed as fixed just when this step did it; a symbol that had one digit before is
            // not reported again.
            if (isSingle(left) && !isSingle(m_state.candidates[letter])) {
                step.fixed.push_back({letter, lowestValue(left)});
            }
            step.candidatesAfter[letter] = left;
        }
        // Only carries between two columns are reported. The carry into the units and the carry
        // out of the top column are left out here, though the change stamps below cover them too.
        for (int k = 1; k < m_model.columnCount; ++k) {
            const CarrySet removed = m_state.carries[k] & ~after.carries[k];
            if (removed != 0) {
                step.carryChanges.push_back({k, removed, after.carries[k]});
            }
        }
        step.sentence = std::move(sentence);
        step.contradiction = sentence::emptied(m_model, after);
        // Raised before the stamps are set, so whatever this step changed carries a higher number
        // than any column check made earlier. unchangedSince() depends on that strict order.
        ++m_version;
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            if (after.candidates[letter] != m_state.candidates[letter]) {
                m_letterChanged[letter] = m_version;
            }
        }
        for (int k = 0; k <= m_model.columnCount; ++k) {
            if (after.carries[k] != m_state.carries[k]) {
                m_carryChanged[k] = m_version;
            }
        }
        m_state = after;
        // This is the one place where running out of values ends the puzzle; the rules themselves
        // need only empty a set and record the step.
        if (step.contradiction) {
            m_result.outcome = Outcome::NoSolution;
            m_done = true;
        }
        m_result.steps.push_back(std::move(step));
        return m_result.steps.back();
    }

    // 「… ので Ｍ＝１」, or 「… ので、解はない」 when a value ran out.
    std::string consequence(const State& after) const {
        if (sentence::emptied(m_model, after)) {
            return str(phrase::noSolution);
        }
        return sentence::effects(m_model, m_state, after);
    }

    // Links two sets in which bit v stands for the value v, the digits of the symbol and the
    // carries out of the column below, by intersecting them. The flag makes it a single attempt,
    // whether or not anything moves.
    bool lastCarry() {
        const int letter = m_model.lastCarryLetter;
        if (m_lastCarryDone || letter == 0) {
            return false;
        }
        m_lastCarryDone = true;
        const int below = m_model.columnCount - 1;
        State after = m_state;
        // Bit 0 is masked out because a first symbol cannot be 0. With digits 0 to 9 and carries
        // {0,1}, the symbol keeps {1}, and the next line then cuts the carry to {1} as well.
        after.candidates[letter] &= static_cast<DigitSet>(after.carries[below] & ~1u);
        after.carries[below] &= after.candidates[letter];
        if (after.candidates == m_state.candidates && after.carries == m_state.carries) {
            return false;
        }
        // The text is put together here and not through consequence(), since the carry equals the
        // symbol and naming both would say the same thing twice.
        std::string text = placeName(below) + str(phrase::lastCarryTail);
        text += sentence::emptied(m_model, after)
                    ? str(phrase::noSolution)
                    : sentence::effects(m_model, m_state, after, /*withCarries=*/false);
        record(Rule::LastCarry, {m_model.columnCount - 1, m_model.columnCount}, {letter}, after,
               std::move(text));
        return true;
    }

    // Treats all first symbols in one step. One attempt is enough because the steps take
    // candidates away and do not give them back, so a removed 0 stays removed.
    bool leadingNotZero() {
        if (m_leadingDone) {
            return false;
        }
        m_leadingDone = true;
        State after = m_state;
        std::vector<int> read;
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            // Symbols that have already lost the 0, for instance through lastCarry(), are not
            // listed as read.
            if (m_model.leading[letter] && (after.candidates[letter] & 1)) {
                after.candidates[letter] &= ~1u;
                read.push_back(letter);
            }
        }
        if (read.empty()) {
            return false;
        }
        record(Rule::LeadingNotZero, {}, read, after,
               str(phrase::leadingNotZero) + consequence(after));
        return true;
    }

    // Takes the first fixed symbol whose digit is still a candidate elsewhere and clears it from
    // all others at once; further fixed symbols get their own step in later rounds. If another
    // symbol is fixed to the same digit, it is left with nothing and the step becomes a
    // contradiction.
    bool single() {
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            const DigitSet digit = m_state.candidates[letter];
            if (!isSingle(digit)) {
                continue;
            }
            State after = m_state;
            for (int other = 1; other <= m_model.letterCount; ++other) {
                if (other != letter) {
                    after.candidates[other] &= ~digit;
                }
            }
            // This symbol's digit was cleared from the others before, so the search goes on with
            // the next one. Without this test the rule would record the same empty step forever.
            if (after.candidates == m_state.candidates) {
                continue;
            }
            std::string text = sentence::fixedLetter(m_model, letter, lowestValue(digit)) +
                               str(phrase::singleMiddle) + fullWidthNumber(lowestValue(digit)) +
                               str(phrase::notTail);
            appendConclusion(text, after);
            record(Rule::Single, {}, {letter}, after, std::move(text));
            return true;
        }
        return false;
    }

    // 「。よって Ｏ＝０」 for the symbols the step fixed, or 「。よって解はない」.
    void appendConclusion(std::string& text, const State& after) const {
        if (sentence::emptied(m_model, after)) {
            text += str(phrase::therefore) + str(phrase::noSolution);
            return;
        }
        const std::string fixed = sentence::newlyFixed(m_model, m_state, after);
        if (!fixed.empty()) {
            text += str(phrase::therefore) + fixed;
        }
    }

    // Whether columns first .. last were found to give nothing and nothing they read has changed.
    bool unchangedSince(int first, int last, std::vector<int>& checked) const {
        // The list is indexed by the lowest column of the span and holds the version at which it
        // was last read. A symbol stamped 5 makes a column read at version 4 due again, while a
        // stamp of 4 was already part of what was read.
        const int seen = checked[static_cast<std::size_t>(first)];
        if (seen < 0) {
            return false;
        }
        for (int k = first; k <= last; ++k) {
            for (int letter : m_model.columns[k - 1].letters) {
                if (m_letterChanged[letter] > seen) {
                    return false;
                }
            }
        }
        // The carry into the span and the carry out of it count as read too. The last test covers
        // the one carry inside a pair, so this method fits spans of one or two columns and no
        // longer ones.
        return m_carryChanged[first - 1] <= seen && m_carryChanged[last] <= seen &&
               (first == last || m_carryChanged[first] <= seen);
    }

    // Reads the columns from the units up and records the first that narrows something or has no
    // fit at all. Columns where nothing changed since their last reading are skipped, which saves
    // repeating the search through their digit choices.
    bool columnSum() {
        for (const Column& column : m_model.columns) {
            if (unchangedSince(column.place, column.place, m_columnChecked)) {
                continue;
            }
            // Stamped with the version before the step. If the column then changes its own symbols
            // or carries, record() gives those a higher version and the column is read again.
            m_columnChecked[static_cast<std::size_t>(column.place)] = m_version;
            State after = m_state;
            const bool holds = narrowColumns(m_model, column.place, column.place, after);
            // The carries are compared as well, because a column that narrows just a carry has
            // moved: its neighbour may now give more.
            if (holds && after.candidates == m_state.candidates &&
                after.carries == m_state.carries) {
                continue;
            }
            std::string text = placeName(column.place) + str(phrase::equationOf) +
                               sentence::equation(m_model, column, m_state);
            if (!holds) {
                // The sets are emptied by hand so that record() sees values run out and marks the
                // contradiction; a false result alone would not end the puzzle.
                emptyColumns(after, column.place, column.place); // no fit: nothing is left
                text += str(phrase::noFitTail);
            } else {
                text += str(phrase::reasonFrom) + sentence::effects(m_model, m_state, after);
            }
            record(Rule::ColumnSum, {column.place}, column.letters, after, std::move(text));
            return true;
        }
        return false;
    }

    // Columns first .. last have no fit: no value is left to their symbols and carries.
    void emptyColumns(State& state, int first, int last) const {
        for (int k = first; k <= last; ++k) {
            for (int letter : m_model.columns[k - 1].letters) {
                state.candidates[letter] = 0;
            }
            state.carries[k] = 0;
        }
    }

    // Open symbols of columns first .. last.
    int openLetters(int first, int last) const {
        // One bit per symbol number, so a symbol standing in both columns counts once. Open
        // symbols 2 and 5, with 5 in both columns, give two bits and the answer 2.
        std::uint32_t open = 0;
        for (int k = first; k <= last; ++k) {
            for (int letter : m_model.columns[k - 1].letters) {
                if (!isSingle(m_state.candidates[letter])) {
                    open |= 1u << letter;
                }
            }
        }
        return std::popcount(open);
    }

    // Two neighbouring columns read as one sum: the carry between them drops out. With many
    // open symbols that is no longer a sum a person takes in at once.
    static constexpr int pairMaxOpen = 6;
    // Can narrow where columnSum() finds nothing, since the two columns must agree on the carry
    // between them.
    bool columnPair() {
        for (int k = 1; k < m_model.columnCount; ++k) {
            // A pair with too many open symbols is passed over before it is stamped, so it is
            // considered afresh once enough of its symbols are fixed.
            if (unchangedSince(k, k + 1, m_pairChecked) || openLetters(k, k + 1) > pairMaxOpen) {
                continue;
            }
            m_pairChecked[static_cast<std::size_t>(k)] = m_version;
            State after = m_state;
            const bool holds = narrowColumns(m_model, k, k + 1, after);
            if (holds && after.candidates == m_state.candidates &&
                after.carries == m_state.carries) {
                continue;
            }
            // Places count from 1 and the vector from 0, so index k - 1 is column k and index k is
            // the column above it.
            const Column& lower = m_model.columns[k - 1];
            const Column& upper = m_model.columns[k];
            std::string text = placeName(k) + str(phrase::andWord) + placeName(k + 1) +
                               str(phrase::pairOf) + sentence::equation(m_model, lower, m_state) +
                               str(phrase::comma) + sentence::equation(m_model, upper, m_state);
            if (!holds) {
                emptyColumns(after, k, k + 1);
                text += str(phrase::noFitTail);
            } else {
                text += str(phrase::reasonFrom) + sentence::effects(m_model, m_state, after);
            }
            // Joins the symbols of both columns without repeats, the lower column's first.
            std::vector<int> letters = lower.letters;
            for (int letter : upper.letters) {
                if (std::find(letters.begin(), letters.end(), letter) == letters.end()) {
                    letters.push_back(letter);
                }
            }
            record(Rule::ColumnPair, {k, k + 1}, letters, after, std::move(text));
            return true;
        }
        return false;
    }

    bool hiddenSingle() {
        // Ten symbols with different digits use up all ten digits, so each digit has an owner.
        // With fewer symbols a digit may go unused, and a lone candidate would prove nothing.
        if (m_model.letterCount != 10) {
            return false;
        }
        for (int digit = 0; digit < 10; ++digit) {
            int holder = 0;
            int holders = 0;
            for (int letter = 1; letter <= 10; ++letter) {
                if (m_state.candidates[letter] >> digit & 1) {
                    holder = letter;
                    ++holders;
                }
            }
            // The second test skips a holder that is already fixed, which would be a step without
            // change. If digit 7 is left to one symbol with {2,7}, that symbol becomes {7}.
            if (holders != 1 || isSingle(m_state.candidates[holder])) {
                continue;
            }
            State after = m_state;
            after.candidates[holder] = static_cast<DigitSet>(1u << digit);
            std::string text = str(phrase::hiddenHead) + fullWidthNumber(digit) +
                               str(phrase::hiddenMiddle) + m_model.letterName[holder] +
                               str(phrase::onlyTail) + str(phrase::therefore) +
                               sentence::fixedLetter(m_model, holder, digit);
            record(Rule::HiddenSingle, {}, {holder}, after, std::move(text));
            return true;
        }
        return false;
    }

    // `size` open symbols whose candidates together are `size` digits: those digits are theirs.
    bool nakedSubset(int size) {
        std::vector<int> open;
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            const int count = std::popcount(m_state.candidates[letter]);
            // A symbol with more candidates than `size` cannot belong to the group. For a triple,
            // two are enough: {1,2}, {2,3} and {1,3} share three digits.
            if (count >= 2 && count <= size) {
                open.push_back(letter);
            }
        }
        const int n = static_cast<int>(open.size());
        std::vector<int> pick(static_cast<std::size_t>(size));
        // Every choice of `size` of them, in order.
        std::vector<bool> chosen(static_cast<std::size_t>(n), false);
        // The flags start with the chosen ones in front, the largest arrangement, so
        // prev_permutation visits every choice once before it returns false. For two out of four
        // that runs 1100, 1010, 1001, 0110, 0101, 0011.
        std::fill(chosen.begin(), chosen.begin() + std::min(n, size), true);
        if (n < size) {
            return false;
        }
        do {
            std::vector<int> members;
            DigitSet together = 0;
            for (int i = 0; i < n; ++i) {
                if (chosen[static_cast<std::size_t>(i)]) {
                    members.push_back(open[static_cast<std::size_t>(i)]);
                    together |= m_state.candidates[open[static_cast<std::size_t>(i)]];
                }
            }
            if (std::popcount(together) != size) {
                // In a do-while loop, continue jumps to the condition, so the next choice is still
                // taken.
                continue;
            }
            State after = m_state;
            for (int letter = 1; letter <= m_model.letterCount; ++letter) {
                if (std::find(members.begin(), members.end(), letter) == members.end()) {
                    // The group needs all of these digits for itself. With a pair on {3,8}, a
                    // third symbol with {3,5,8} is left with {5}.
                    after.candidates[letter] &= ~together;
                }
            }
            if (after.candidates == m_state.candidates) {
                continue;
            }
            std::string text = sentence::letters(m_model, members) +
                               str(size == 2 ? phrase::pairMiddle : phrase::tripleMiddle) +
                               sentence::digits(together) +
                               str(size == 2 ? phrase::singleMiddle : phrase::onlyTheseTail) +
                               sentence::digits(together) + str(phrase::notTail);
            appendConclusion(text, after);
            record(size == 2 ? Rule::NakedPair : Rule::NakedTriple, {}, members, after,
                   std::move(text));
            return true;
        } while (std::prev_permutation(chosen.begin(), chosen.end()));
        return false;
    }

    // Tries runs of neighbouring columns by number of open symbols, then longest first, then from
    // the units up. With four columns the spans start at 1 for length 4, at 1 and 2 for length 3,
    // and at 1, 2 and 3 for length 2. No reading is remembered, so each call examines the groups
    // again.
    bool nines() {
        // Groups with fewer open symbols first: they are the easier sums to take.
        for (int open = 1; open <= ninesMaxOpen; ++open) {
            for (int span = m_model.columnCount; span >= 2; --span) {
                for (int first = 1; first + span - 1 <= m_model.columnCount; ++first) {
                    NinesGroup group;
                    // The group is filled in by this call, so its open symbols may be counted only
                    // after it has returned true.
                    if (!ninesGroup(m_model, m_state, first, first + span - 1, group) ||
                        static_cast<int>(group.open.size()) != open) {
                        continue;
                    }
                    State after = m_state;
                    const bool holds = narrowNines(group, after);
                    if (holds && after.candidates == m_state.candidates) {
                        continue;
                    }
                    std::string text;
                    // The range of places is named just for a part of the sum; a run over all
                    // columns needs no such opening.
                    if (span != m_model.columnCount) {
                        text = placeName(first) + str(phrase::fromPlace) +
                               placeName(first + span - 1) + str(phrase::untilPlace);
                    }
                    text += str(phrase::ninesHead) + sentence::congruence(m_model, group);
                    if (!holds) {
                        // As in emptyColumns(), clearing the open symbols is what turns the
                        // missing fit into a contradiction in record().
                        for (int letter : group.open) {
                            after.candidates[letter] = 0;
                        }
                        text += str(phrase::noFitTail);
                    } else {
                        text +=
                            str(phrase::reasonFrom) + sentence::effects(m_model, m_state, after);
                    }
                    std::vector<int> columns;
                    for (int k = first; k < first + span; ++k) {
                        columns.push_back(k);
                    }
                    record(Rule::CastingOutNines, columns, group.open, after, std::move(text));
                    return true;
                }
            }
        }
        return false;
    }

    // Follows the digits of one symbol from the lowest up and stops at the first that contradicts,
    // removing just that digit. A branch that solves is no reason to stop: it does not show that
    // the other digits fail. If every digit solves, the solutions differ in this symbol, so there
    // are several.
    bool caseSplit() {
        const int letter = splitLetter(m_model, m_state);
        if (letter == 0) {
            return false;
        }
        const DigitSet candidates = m_state.candidates[letter];
        // rest & (rest - 1) drops the lowest set bit: 1100, the digits 2 and 3, becomes 1000 and
        // then 0.
        for (DigitSet rest = candidates; rest != 0; rest &= rest - 1) {
            const int digit = lowestValue(rest);
            const Branch branch = followBranch(m_model, m_state, letter, digit, m_budget);
            // Ends without a step: a branch cut short proves nothing about its digit.
            if (branch.outcome == Branch::Outcome::Cancelled) {
                m_result.outcome = Outcome::Cancelled;
                m_done = true;
                return false;
            }
            if (branch.outcome == Branch::Outcome::Solution) {
                continue;
            }
            recordContradiction(letter, digit, branch);
            return true;
        }
        recordSeveral(letter);
        return true;
    }

    // Records the removal of one refuted digit. What the branch fixed on the way serves the
    // explanation alone and does not enter the new state, because it followed from a false
    // assumption.
    void recordContradiction(int letter, int digit, const Branch& branch) {
        State after = m_state;
        after.candidates[letter] &= static_cast<DigitSet>(~(1u << digit));
        std::string text = m_model.letterName[letter] + str(phrase::candidatesAre) +
                           sentence::digits(m_state.candidates[letter]) + str(phrase::period) +
                           sentence::fixedLetter(m_model, letter, digit) + str(phrase::suppose);
        constexpr std::size_t chainShown = 6; // a longer chain reads as a list, not a reason
        if (!branch.fixedInOrder.empty()) {
            std::string chain;
            std::size_t shown = 0;
            for (const Fix& fix : branch.fixedInOrder) {
                // The same test filters the list of read symbols below, so the sentence and the
                // step agree on what was new in the branch.
                if (isSingle(m_state.candidates[fix.letter])) {
                    continue; // known before the branch
                }
                // Checked before the count goes up: with eight new symbols, six are named and the
                // ellipsis stands for the other two.
                if (shown == chainShown) {
                    chain += str(phrase::ellipsis);
                    break;
                }
                if (shown++ > 0) {
                    chain += phrase::comma;
                }
                chain += sentence::fixedLetter(m_model, fix.letter, fix.digit);
            }
            if (!chain.empty()) {
                text += chain + str(phrase::becomesComma);
            }
        }
        text += sentence::conflict(m_model, branch) + str(phrase::therefore) + consequence(after);
        // Unlike the chain in the sentence, this list is not cut off.
        std::vector<int> read{letter};
        for (const Fix& fix : branch.fixedInOrder) {
            if (!isSingle(m_state.candidates[fix.letter])) {
                read.push_back(fix.letter);
            }
        }
        std::vector<int> columns;
        // A column is named when the branch clashed directly in it. For a nested split or another
        // kind of conflict the list stays empty.
        if (!branch.nested && branch.conflict.kind == Conflict::Kind::Column) {
            columns.push_back(branch.conflict.place);
        }
        // Counts refuted digits, not symbols: removing three digits of one symbol is three splits
        // for gradeFor(). recordSeveral() leaves the count alone.
        ++m_result.caseSplits;
        m_result.nestedSplit = m_result.nestedSplit || branch.nested;
        record(Rule::CaseSplit, columns, read, after, std::move(text));
    }

    // Lists the open symbols with their remaining candidates. Only the digits of `letter` were
    // each followed to a solution; those of the other symbols are simply what the rules have left.
    void recordSeveral(int letter) {
        std::string text = m_model.letterName[letter] + str(phrase::candidatesAre) +
                           sentence::digits(m_state.candidates[letter]) + str(phrase::period) +
                           str(phrase::allCasesHead) + str(phrase::remainingHead);
        std::string remaining;
        for (int l = 1; l <= m_model.letterCount; ++l) {
            const DigitSet c = m_state.candidates[l];
            if (isSingle(c)) {
                continue;
            }
            if (!remaining.empty()) {
                remaining += phrase::comma;
            }
            remaining += m_model.letterName[l] + str(phrase::colon);
            bool first = true;
            for (DigitSet rest = c; rest != 0; rest &= rest - 1) {
                if (!first) {
                    remaining += phrase::dot;
                }
                remaining += fullWidthNumber(lowestValue(rest));
                first = false;
            }
        }
        text += remaining;
        // The state is passed unchanged, so the step lists no changes. Its flag is set through the
        // returned reference, before any other step can be pushed, and m_done is set here because
        // record() does so just for contradictions.
        Step& step = record(Rule::CaseSplit, {}, {letter}, m_state, std::move(text));
        step.severalSolutions = true;
        m_result.outcome = Outcome::SeveralSolutions;
        m_done = true;
    }

    void finishSolved() {
        // Every symbol is fixed; the columns still have to hold with the carries.
        for (const Column& column : m_model.columns) {
            State after = m_state;
            // The narrowed state is carried on to the next column up, so its carry is settled by
            // the column below. With 5 + 7 in the units, the carry out becomes 1 and the tens are
            // tested with that 1. No step is recorded for this.
            if (!narrowColumns(m_model, column.place, column.place, after)) {
                emptyColumns(after, column.place, column.place);
                record(Rule::ColumnSum, {column.place}, column.letters, after,
                       placeName(column.place) + str(phrase::equationOf) +
                           sentence::equation(m_model, column, m_state) + str(phrase::noFitTail));
                // record() has already set the outcome and m_done.
                return;
            }
            m_state = after;
        }
        m_result.outcome = Outcome::Solved;
        for (int letter = 1; letter <= m_model.letterCount; ++letter) {
            m_result.solution[letter] = lowestValue(m_state.candidates[letter]);
        }
        m_done = true;
    }

    const Model& m_model;
    Explanation& m_result;
    State m_state;
    // One budget serves all splits of the run, so its node count adds up over every branch
    // followed.
    SplitBudget m_budget;
    // Which step last changed each symbol and carry, and at which step each column (and each
    // pair from a column up) was last found to give nothing; -1 never.
    int m_version = 0;
    // Symbols and carries start at version 0, as does m_version, so a column first read at version
    // 0 counts as unchanged until a step touches it. Carry index 0 is the carry into the units.
    std::array<int, maxLetters + 1> m_letterChanged{};
    std::array<int, maxCells + 1> m_carryChanged{};
    std::vector<int> m_columnChecked = std::vector<int>(maxCells + 1, -1);
    std::vector<int> m_pairChecked = std::vector<int>(maxCells + 1, -1);
    // These two mark a rule as tried, not as having moved something.
    bool m_lastCarryDone = false;
    bool m_leadingDone = false;
    bool m_done = false;
};

} // namespace

// The switch has no default, so a compiler can warn when a new rule is not listed. The level goes
// into each step, and the highest one decides between the two lower grades.
int ruleLevel(Rule rule) {
    switch (rule) {
    case Rule::LastCarry:
    case Rule::LeadingNotZero:
    case Rule::Single:
        return 1;
    case Rule::ColumnSum:
        return 2;
    case Rule::HiddenSingle:
    case Rule::NakedPair:
    case Rule::ColumnPair:
    case Rule::NakedTriple:
        return 3;
    case Rule::CastingOutNines:
        return 4;
    case Rule::CaseSplit:
        break;
    }
    return 5;
}

// Output read by other programs depends on these spellings. The views point at string literals, so
// they stay valid for the whole run.
std::string_view ruleId(Rule rule) {
    switch (rule) {
    case Rule::LastCarry:
        return "last-carry";
    case Rule::LeadingNotZero:
        return "leading-not-zero";
    case Rule::Single:
        return "single";
    case Rule::ColumnSum:
        return "column-sum";
    case Rule::HiddenSingle:
        return "hidden-single";
    case Rule::NakedPair:
        return "naked-pair";
    case Rule::ColumnPair:
        return "column-pair";
    case Rule::NakedTriple:
        return "naked-triple";
    case Rule::CastingOutNines:
        return "casting-out-nines";
    case Rule::CaseSplit:
        break;
    }
    return "case-split";
}

std::string_view gradeName(Grade grade) {
    switch (grade) {
    case Grade::Beginner:
        return phrase::beginner;
    case Grade::Intermediate:
        return phrase::intermediate;
    case Grade::Advanced:
        return phrase::advanced;
    case Grade::Expert:
        break;
    }
    return phrase::expert;
}

std::string_view gradeId(Grade grade) {
    switch (grade) {
    case Grade::Beginner:
        return "beginner";
    case Grade::Intermediate:
        return "intermediate";
    case Grade::Advanced:
        return "advanced";
    case Grade::Expert:
        break;
    }
    return "expert";
}

// The splits are judged before the level. Level 5 with two splits is Advanced and with four
// Expert; without splits, level 4 is Intermediate and level 2 Beginner. One nested split is enough
// for Expert, whatever the count.
Grade gradeFor(int hardestLevel, int caseSplits, bool nestedSplit) {
    if (nestedSplit || caseSplits > 3) {
        return Grade::Expert;
    }
    if (caseSplits > 0) {
        return Grade::Advanced;
    }
    return hardestLevel >= 3 ? Grade::Intermediate : Grade::Beginner;
}

// Reads the lines, builds the model, runs the Explainer and grades the path it recorded. The grade
// is worked out for every outcome, so after a cancelled run or a contradiction it rates just the
// steps taken so far.
Explanation explainPuzzle(LinesView lines, const ExplainOptions& options) {
    Explanation result;
    result.grid.clearGrid();
    try {
        readPuzzle(lines, result.grid, result.parseMessage);
    } catch (const ConversionError& error) {
        result.conversionError = error;
    }
    if (!result.accepted()) {
        // The outcome still has its default here, which is Solved, and there are no steps. Callers
        // must look at accepted() before they trust the outcome or the grade.
        return result;
    }
    const Model model = buildModel(result.grid);
    result.letterNames = model.letterName;
    // finishSolved() overwrites the entries in use when the puzzle is solved; with any other
    // outcome all of them stay -1.
    result.solution.fill(-1);
    Explainer(model, result, options).run();
    for (const Step& step : result.steps) {
        // That closing step has level 5, so counting it would lift a path of level 2 steps from
        // Beginner to Intermediate.
        if (!step.severalSolutions) { // naming the cases left is no step toward a solution
            result.hardestLevel = std::max(result.hardestLevel, step.level);
        }
    }
    result.grade = gradeFor(result.hardestLevel, result.caseSplits, result.nestedSplit);
    return result;
}

} // namespace veltrum::deduction
