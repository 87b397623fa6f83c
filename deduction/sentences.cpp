/*
 * Turns the states, columns and failures of a deduction into phrases, each built as a string from
 * fixed phrase pieces and full-width numbers. Sets of digits and carries arrive as bit masks, and
 * the helpers walk them from the lowest bit up, so values come out in ascending order. Changes are
 * found by comparing a state from before a step with the one after it, symbol by symbol and carry
 * by carry. Lists grow through one joining helper that places the commas. Nothing is kept between
 * calls, so the functions can be called in any order.
 */
#include "sentences.h"

#include "deduction/phrasetexts.h"

#include <bit>
#include <cstdlib>

namespace veltrum::deduction::sentence {
namespace {

// A negative cell is a symbol, stored as minus its index; zero and above is a written digit. So -3
// gives the name of symbol 3 and 3 gives the digit three.
std::string cellText(const Model& model, int cell) {
    return cell < 0 ? model.letterName[-cell] : fullWidthNumber(cell);
}

// The comma goes in front of a piece, and only when something is there already, so callers need
// not track the first item. An empty piece adds no comma.
void appendJoined(std::string& out, const std::string& piece) {
    if (piece.empty()) {
        return;
    }
    if (!out.empty()) {
        out += phrase::comma;
    }
    out += piece;
}

// 「Ｓ≠０」, 「Ｅ は ５、６ ではない」, 「Ｅ は ５、６ のどちらか」
std::string narrowed(const std::string& name, DigitSet removed, DigitSet left) {
    // A single value left says more than any list of what went, so this case comes first. Both
    // sets must be non-empty here; effects sees to that.
    if (isSingle(left)) {
        return name + std::string(phrase::equals) + fullWidthNumber(lowestValue(left));
    }
    if (isSingle(removed)) {
        return name + std::string(phrase::notEquals) + fullWidthNumber(lowestValue(removed));
    }
    // Names the shorter of the two lists, and on a tie what is left: with 5 and 6 left out of ten
    // digits the sentence lists those two, not the eight removed.
    if (std::popcount(left) <= std::popcount(removed)) {
        return name + std::string(phrase::topic) + digits(left) +
               std::string(std::popcount(left) == 2 ? phrase::eitherTail : phrase::anyTail);
    }
    return name + std::string(phrase::topic) + digits(removed) + std::string(phrase::notTail);
}

} // namespace

std::string letters(const Model& model, const std::vector<int>& list) {
    std::string out;
    for (int letter : list) {
        appendJoined(out, model.letterName[letter]);
    }
    return out;
}

std::string digits(DigitSet set) {
    std::string out;
    // Clearing the lowest set bit each round visits the digits in ascending order: bits 2 and 5
    // give 2, then 5. An empty set gives an empty string.
    for (DigitSet rest = set; rest != 0; rest &= rest - 1) {
        appendJoined(out, fullWidthNumber(lowestValue(rest)));
    }
    return out;
}

std::string fixedLetter(const Model& model, int letter, int digit) {
    return model.letterName[letter] + std::string(phrase::equals) + fullWidthNumber(digit);
}

std::string effects(const Model& model, const State& before, const State& after, bool withCarries) {
    std::string out;
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        const DigitSet left = after.candidates[letter];
        const DigitSet removed = before.candidates[letter] & ~left;
        // A symbol with nothing left is passed over, since there is no value to state; emptied is
        // the test for that case.
        if (removed != 0 && left != 0) {
            appendJoined(out, narrowed(model.letterName[letter], removed, left));
        }
    }
    // Runs over the carries between two columns. Carry 0 into the units and the carry out of the
    // top column are fixed from the start, so they have no change to tell.
    for (int k = 1; withCarries && k < model.columnCount; ++k) {
        const CarrySet left = after.carries[k];
        const CarrySet removed = before.carries[k] & ~left;
        if (removed == 0 || left == 0) {
            continue;
        }
        std::string piece = placeName(k) + std::string(phrase::carryIs);
        if (isSingle(left)) {
            piece += fullWidthNumber(lowestValue(left));
        } else {
            bool first = true;
            for (CarrySet rest = left; rest != 0; rest &= rest - 1) {
                if (!first) {
                    piece += phrase::orWord;
                }
                piece += fullWidthNumber(lowestValue(rest));
                first = false;
            }
        }
        appendJoined(out, piece);
    }
    return out;
}

std::string newlyFixed(const Model& model, const State& before, const State& after) {
    std::string out;
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        // Needs both tests: a symbol that was single before the step is old news, and one merely
        // narrowed is not yet fixed.
        if (isSingle(after.candidates[letter]) && !isSingle(before.candidates[letter])) {
            appendJoined(out, fixedLetter(model, letter, lowestValue(after.candidates[letter])));
        }
    }
    return out;
}

bool emptied(const Model& model, const State& state) {
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        if (state.candidates[letter] == 0) {
            return true;
        }
    }
    // Includes both end carries, which effects leaves out: an empty set there is a contradiction
    // as well.
    for (int k = 0; k <= model.columnCount; ++k) {
        if (state.carries[k] == 0) {
            return true;
        }
    }
    return false;
}

std::string equation(const Model& model, const Column& column, const State& state) {
    std::string out;
    for (int cell : column.addendCells) {
        if (!out.empty()) {
            out += phrase::plus;
        }
        out += cellText(model, cell);
    }
    // A column with no addend cells still needs a left side, so it is written as 0 before the
    // carry in is added.
    if (out.empty()) {
        out = fullWidthNumber(0);
    }
    // Carries are indexed by the column they leave, so the carry into this column is the one out
    // of the column before.
    const CarrySet in = state.carries[column.place - 1];
    // The set is a bit mask, so the value 1 means that carry 0 is the one possibility, and the
    // term is dropped.
    if (in != 1) { // a carry in that may not be 0
        out += phrase::plus;
        out += isSingle(in) ? fullWidthNumber(lowestValue(in)) : std::string(phrase::carryUnknown);
    }
    out += phrase::equals;
    out += column.sumReaches ? cellText(model, column.sumCell) : fullWidthNumber(0);
    const CarrySet carryOut = state.carries[column.place];
    if (carryOut != 1) {
        out += phrase::plus;
        if (isSingle(carryOut)) {
            // A carry out is worth ten in its own column: a known carry of 2 is written as 20, an
            // open one as ten times the carry word.
            out += fullWidthNumber(10 * lowestValue(carryOut));
        } else {
            out += fullWidthNumber(10);
            out += phrase::times;
            out += phrase::carryUnknown;
        }
    }
    return out;
}

std::string congruence(const Model& model, const NinesGroup& group) {
    std::string left;
    std::string right;
    for (int letter : group.open) {
        const int c = group.coefficient[letter];
        // Negative counts move to the right with their sign dropped, so no minus is printed:
        // counts 1 and -2 give A on the left and 2B on the right.
        std::string& side = c > 0 ? left : right;
        if (!side.empty()) {
            side += phrase::plus;
        }
        if (std::abs(c) != 1) {
            side += fullWidthNumber(std::abs(c));
        }
        side += model.letterName[letter];
    }
    // The remainder of a negative number is negative in C++, hence the second step: -4 becomes 5.
    // The right side then gets 9 - 5 = 4, as A + 2B + 5 ≡ 0 means A + 2B ≡ 4.
    const int constant = ((group.constant % 9) + 9) % 9;
    // The constant goes to the side that keeps it positive: the open letters equal its negation.
    const int onRight = (9 - constant) % 9;
    // A zero is left out beside other terms but written when the right side would otherwise be
    // blank.
    if (onRight != 0 || right.empty()) {
        if (!right.empty()) {
            right += phrase::plus;
        }
        right += fullWidthNumber(onRight);
    }
    if (left.empty()) {
        left = fullWidthNumber(0);
    }
    return left + std::string(phrase::congruent) + right + std::string(phrase::modNine);
}

std::string conflict(const Model& model, const Branch& branch) {
    using Kind = Conflict::Kind;
    // A nested branch failed because each digit of a further symbol failed, so that symbol is
    // named and the branch's own conflict is not read.
    if (branch.nested) {
        return model.letterName[branch.nestedLetter] + std::string(phrase::anyDigitFails);
    }
    const Conflict& c = branch.conflict;
    switch (c.kind) {
    case Kind::Column:
        return placeName(c.place) + std::string(phrase::columnFails);
    case Kind::SameDigit:
    case Kind::NoDigitLeft:
        return model.letterName[c.letter] + std::string(phrase::noDigitFor);
    case Kind::UnusedDigit:
        // For this kind the letter field holds the digit that no symbol can take, so it is printed
        // as a number and must not index the names.
        return fullWidthNumber(c.letter) + std::string(phrase::noLetterFor);
    case Kind::Nines:
    case Kind::None:
        break;
    }
    return std::string(phrase::ninesFail);
}

} // namespace veltrum::deduction::sentence
