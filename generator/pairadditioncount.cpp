#include "pairadditioncount.h"

#include <algorithm>
#include <array>
#include <bit>

namespace veltrum {
namespace {

constexpr int blank = maxPairLetterNumber + 1; // a slot that always holds 0: no letter there
constexpr int checker = blank + 1;             // the slot a level that only checks fills
constexpr unsigned checkOnly = 1u << 10;       // the one option of such a level: no digit
constexpr int maxLevels = maxPairColumns + maxLetters + 1;

// One letter of a column and how often it counts there: +1 in an addend, -1 in the sum, +2
// in both addends. A letter over itself in an addend and the sum counts 0: the blank stands
// in its place.
struct Term {
    std::int8_t letter;
    std::int8_t coef;
};

// A column holds when the sum of coef * digit over its terms plus the carry in is ten times
// the carry out.
struct Column {
    std::array<Term, 3> term;
};

// Which of a column's letters it keeps and with what weight, by how its letters repeat:
// bit 0 the addends' letters are one, bit 1 the sum's is the longer addend's, bit 2 the sum's
// is the shorter's, bit 3 the shorter addend has no letter there, bit 4 nor the longer. A source
// is 0 the longer addend's letter, 1 the shorter's, 2 the sum's, 3 the blank.
struct ColumnShape {
    std::array<std::uint8_t, 3> source;
    std::array<std::int8_t, 3> coef;
    int count;
};

constexpr ColumnShape shapeOf(unsigned bits) {
    if ((bits & 16u) != 0) { // the sum's extra leading letter
        return {{2, 3, 3}, {-1, 0, 0}, 1};
    }
    if ((bits & 8u) != 0) { // the longer addend alone: over itself it weighs 0
        return (bits & 2u) != 0 ? ColumnShape{{3, 3, 3}, {0, 0, 0}, 0}
                                : ColumnShape{{0, 2, 3}, {1, -1, 0}, 2};
    }
    if ((bits & 1u) != 0) {
        return (bits & 2u) != 0 ? ColumnShape{{0, 3, 3}, {1, 0, 0}, 1}
                                : ColumnShape{{0, 2, 3}, {2, -1, 0}, 2};
    }
    if ((bits & 2u) != 0) {
        return {{1, 3, 3}, {1, 0, 0}, 1};
    }
    if ((bits & 4u) != 0) {
        return {{0, 3, 3}, {1, 0, 0}, 1};
    }
    return {{0, 1, 2}, {1, 1, -1}, 3};
}

constexpr std::array<ColumnShape, 32> columnShapes = [] {
    std::array<ColumnShape, 32> table{};
    for (unsigned bits = 0; bits < 32; ++bits) {
        table[bits] = shapeOf(bits);
    }
    return table;
}();

enum class Kind : std::uint8_t {
    Try,       // the letter takes every free digit in turn
    UpWork,    // from the units up: the letter worked out from the column and carry in
    UpCheck,   // from the units up: the column's letters are known
    DownWork,  // from the top down: the letter worked out for each carry in
    DownCheck, // from the top down: the column's letters are known
    LastWork,  // the column between the two ends: both carries are known
    LastCheck,
    // A letter tried and the column's last letter worked out from it in one: only the digits
    // that leave the worked-out letter a free digit are tried.
    TryUpWork,
    TryDownWork, // both carries in at once: digits 10 .. 19 stand for 0 .. 9 with carry 1
    TryLastWork,
    End,
};

// Sixteen bytes, so that a level's place is a shift of its index.
struct alignas(16) Level {
    Kind kind;
    std::int8_t letter;       // tried or worked out
    std::int8_t coef;         // of the letter worked out
    Term tried;               // the letter tried with it, when they go together
    std::array<Term, 3> term; // the column's other letters; the rest weigh 0
    std::uint8_t firstCheck;  // columns in between that become known at this level
    std::uint8_t checkCount;
};

// The digit a letter of coefficient +1 or -1 takes so that the column's other terms and
// carry in, `s`, make a multiple of ten, with the carry out; 15 (never free) when none does.
struct Worked {
    std::int8_t digit;
    std::int8_t carry;
};
constexpr int workedOffset = 20;
constexpr int maxColumnTotal = 27; // 2 * 9 + 9 + 1 at most, -19 at least
constexpr std::array<std::array<Worked, workedOffset + maxColumnTotal + 1>, 2> workedUp = [] {
    std::array<std::array<Worked, workedOffset + maxColumnTotal + 1>, 2> table{};
    for (int sign = 0; sign < 2; ++sign) {
        const int coef = sign == 0 ? 1 : -1;
        for (int s = -workedOffset; s <= maxColumnTotal; ++s) {
            Worked worked{15, 0};
            for (int d = 0; d < 10; ++d) {
                const int total = s + coef * d;
                if (total == 0 || total == 10) {
                    worked = {static_cast<std::int8_t>(d), static_cast<std::int8_t>(total / 10)};
                }
            }
            table[static_cast<std::size_t>(sign)][static_cast<std::size_t>(s + workedOffset)] =
                worked;
        }
    }
    return table;
}();

// The totals of a known column's terms that some carry in and out (0 or 1 each) complete:
// -1, 0, 9 and 10, as bits from -workedOffset.
constexpr std::uint64_t completable =
    std::uint64_t{1} << (workedOffset - 1) | std::uint64_t{1} << workedOffset |
    std::uint64_t{1} << (workedOffset + 9) | std::uint64_t{1} << (workedOffset + 10);

// remainder[s + workedOffset] = s mod 10, in 0 .. 9.
constexpr std::array<std::int8_t, workedOffset + maxColumnTotal + 1> remainder = [] {
    std::array<std::int8_t, workedOffset + maxColumnTotal + 1> table{};
    for (int s = -workedOffset; s <= maxColumnTotal; ++s) {
        table[static_cast<std::size_t>(s + workedOffset)] =
            static_cast<std::int8_t>((s % 10 + 10) % 10);
    }
    return table;
}();

using DigitSets = std::array<std::uint16_t, 1024>;

// spread[m][bits]: bit d set when bit (m * d) mod 10 of `bits` is.
const std::array<DigitSets, 10> spread = [] {
    std::array<DigitSets, 10> table{};
    for (unsigned m = 0; m < 10; ++m) {
        for (unsigned bits = 0; bits < 1024; ++bits) {
            for (unsigned d = 0; d < 10; ++d) {
                if ((bits >> (m * d % 10) & 1u) != 0) {
                    table[m][bits] = static_cast<std::uint16_t>(table[m][bits] | 1u << d);
                }
            }
        }
    }
    return table;
}();

// landsOnItself[m][r]: the digits d with (r + m * d) mod 10 = d.
constexpr std::array<std::array<std::uint16_t, 10>, 10> landsOnItself = [] {
    std::array<std::array<std::uint16_t, 10>, 10> table{};
    for (unsigned m = 0; m < 10; ++m) {
        for (unsigned r = 0; r < 10; ++r) {
            for (unsigned d = 0; d < 10; ++d) {
                if ((r + m * d) % 10 == d) {
                    table[m][r] = static_cast<std::uint16_t>(table[m][r] | 1u << d);
                }
            }
        }
    }
    return table;
}();

// reversed[bits]: bit d set when bit 9 - d of `bits` is.
const DigitSets reversed = [] {
    DigitSets table{};
    for (unsigned bits = 0; bits < 1024; ++bits) {
        for (unsigned d = 0; d < 10; ++d) {
            if ((bits >> (9 - d) & 1u) != 0) {
                table[bits] = static_cast<std::uint16_t>(table[bits] | 1u << d);
            }
        }
    }
    return table;
}();

// The places of the set bits of a three-bit mask, lowest first. A column never has three
// letters to try (three unknown letters weigh +-1 and one of them is worked out), so the third
// place is left out.
struct PlacesOf {
    int first;
    int second;
    int count;
};
constexpr std::array<PlacesOf, 8> placesOf = [] {
    std::array<PlacesOf, 8> table{};
    for (unsigned bits = 0; bits < 8; ++bits) {
        for (int t = 2; t >= 0; --t) {
            if ((bits >> t & 1u) != 0) {
                table[bits].second = table[bits].first;
                table[bits].first = t;
                ++table[bits].count;
            }
        }
    }
    return table;
}();

// A column's level by whether a letter tried goes with the worked-out one (bit 3), the
// column is the last (bit 2), taken from the top down (bit 1), has a letter to work out
// (bit 0).
constexpr std::array<Kind, 16> levelKinds = [] {
    std::array<Kind, 16> table{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        const bool fused = (bits & 8u) != 0;
        const bool last = (bits & 4u) != 0;
        const bool fromTop = (bits & 2u) != 0;
        const bool works = (bits & 1u) != 0;
        if (fused) {
            table[bits] = last ? Kind::TryLastWork : fromTop ? Kind::TryDownWork : Kind::TryUpWork;
        } else {
            table[bits] = last      ? (works ? Kind::LastWork : Kind::LastCheck)
                          : fromTop ? (works ? Kind::DownWork : Kind::DownCheck)
                                    : (works ? Kind::UpWork : Kind::UpCheck);
        }
    }
    return table;
}();

class PairSearch {
public:
    explicit PairSearch(const PairAddition& addition) : m_letters(addition.letters) {
        // Only the addition's letters, and only what the search may read before it writes:
        // the letters' digits are set before any column total reads them.
        for (std::uint64_t rest = m_letters; rest != 0; rest &= rest - 1) {
            const auto letter = static_cast<std::size_t>(std::countr_zero(rest));
            m_allowed[letter] = 0x3FFu;
            m_known[letter] = false;
            m_columnsOf[letter] = 0;
            m_uses[letter] = 0;
        }
        m_digit[blank] = 0;
        m_allowed[blank] = 0;
        m_allowed[checker] = 0x3FFu;
        const bool swap = addition.addend[1].size() > addition.addend[0].size();
        const std::span<const std::int8_t> longer = addition.addend[swap ? 1 : 0];
        const std::span<const std::int8_t> shorter = addition.addend[swap ? 0 : 1];
        const std::span<const std::int8_t> sum = addition.sum;
        for (const std::span<const std::int8_t> word : {longer, shorter, sum}) {
            m_allowed[static_cast<std::size_t>(word.front())] = 0x3FEu;
        }
        m_columns = static_cast<int>(sum.size());
        if (sum.size() < longer.size() || sum.size() > longer.size() + 1) {
            m_impossible = true; // the sum is too short or too long for any digits
            return;
        }
        m_known[blank] = true;
        m_columnsOf[blank] = 0;
        m_uses[blank] = 0;
        // The columns in three runs, so that no column asks which words reach it: both addends,
        // the longer alone, the sum's extra letter.
        const int longerSize = static_cast<int>(longer.size());
        const int shorterSize = static_cast<int>(shorter.size());
        int j = 0;
        for (; j < shorterSize; ++j) {
            const int a = longer[static_cast<std::size_t>(longerSize - 1 - j)];
            const int b = shorter[static_cast<std::size_t>(shorterSize - 1 - j)];
            addColumn(j, a, b, sum[static_cast<std::size_t>(m_columns - 1 - j)], a == b ? 1u : 0u);
        }
        for (; j < longerSize; ++j) {
            addColumn(j, longer[static_cast<std::size_t>(longerSize - 1 - j)], blank,
                      sum[static_cast<std::size_t>(m_columns - 1 - j)], 8u);
        }
        if (j < m_columns) {
            addColumn(j, blank, blank, sum[0], 16u | 8u | 1u);
        }
        m_equalAddends = longer.size() == shorter.size();
        m_low = 0;
        m_high = m_columns - 1;
    }

    // Column j of the letters a (longer addend), b (shorter) and s (sum), a and b the blank
    // where the words do not reach; `bits` tells the shape how a and b stand (ColumnShape).
    void addColumn(int j, int a, int b, int s, unsigned bits) {
        const std::array<int, 4> letter = {a, b, s, blank};
        const ColumnShape& shape = columnShapes[bits | (s == a ? 2u : 0u) | (s == b ? 4u : 0u)];
        Column& column = m_column[static_cast<std::size_t>(j)];
        for (std::size_t t = 0; t < 3; ++t) {
            const auto l = static_cast<std::size_t>(letter[shape.source[t]]);
            column.term[t] = {static_cast<std::int8_t>(l), shape.coef[t]};
            // An empty place counts for the blank, which no one asks about.
            m_columnsOf[l] |= 1u << j;
            ++m_uses[l];
        }
        m_unknown[static_cast<std::size_t>(j)] = static_cast<std::int8_t>(shape.count);
    }

    QuickCount run() {
        QuickCount result;
        if (!m_impossible) {
            search();
        }
        result.solutions = std::min(m_found, 2);
        result.nodes = m_nodes;
        result.digit = m_first;
        return result;
    }

private:
    // What processing a column next would cost: the letters to try, the letter to work out,
    // as places in the column's terms. Ints and no array: the compiler keeps them in registers
    // (bytes it packed through the stack, an array it indexed there, and reading either back
    // as a wider word stalled on each choice).
    struct Choice {
        int first = 0; // tried first, then second
        int second = 0;
        int triedCount = 0;
        int worked = -1;
    };

    // A fixed three places, the empty ones holding the blank: no loop bound or search by
    // letter to mispredict, and the plan asks this twice a column.
    Choice choose(int j) const {
        const Column& column = m_column[static_cast<std::size_t>(j)];
        // Worked out: the unknown letter of coefficient +-1 that the fewest columns use, so that
        // the letters tried are those that make other columns known; on a tie the sum's letter,
        // else the first. A place no letter holds is the blank, always known.
        constexpr unsigned none = ~0u;
        std::array<unsigned, 3> rank{};
        unsigned unknown = 0;
        for (std::size_t t = 0; t < 3; ++t) {
            const Term& term = column.term[t];
            const auto letter = static_cast<std::size_t>(term.letter);
            const auto open = static_cast<unsigned>(!m_known[letter]);
            unknown |= open << t;
            // Weights +-1 are odd, 2 even; all ones when the letter cannot be worked out.
            const unsigned workable = open & static_cast<unsigned>(term.coef) & 1u;
            rank[t] = (static_cast<unsigned>(m_uses[letter]) << 3 |
                       static_cast<unsigned>(term.coef != -1) << 2 | static_cast<unsigned>(t)) |
                      (workable - 1u);
        }
        const unsigned best = lesser(lesser(rank[0], rank[1]), rank[2]);
        Choice choice;
        choice.worked = best == none ? -1 : static_cast<int>(best & 3u);
        const unsigned tried = unknown & ~(best == none ? 0u : 1u << (best & 3u));
        const PlacesOf& places = placesOf[tried];
        choice.triedCount = places.count;
        // Tried first: the letter more columns use.
        const auto first =
            static_cast<std::size_t>(column.term[static_cast<std::size_t>(places.first)].letter);
        const auto second =
            static_cast<std::size_t>(column.term[static_cast<std::size_t>(places.second)].letter);
        const auto swap = static_cast<int>((places.count == 2) & (m_uses[second] > m_uses[first]));
        const int flip = (places.first ^ places.second) & -swap;
        choice.first = places.first ^ flip;
        choice.second = places.second ^ flip;
        return choice;
    }

    // Marks a letter known and lists the columns in between that it completes.
    void learn(int letter, int current) {
        m_known[static_cast<std::size_t>(letter)] = true;
        for (std::uint32_t rest = m_columnsOf[static_cast<std::size_t>(letter)]; rest != 0;
             rest &= rest - 1) {
            const int j = std::countr_zero(rest);
            if (--m_unknown[static_cast<std::size_t>(j)] == 0 && j >= m_low && j <= m_high &&
                j != current) {
                m_check[static_cast<std::size_t>(m_checkCount++)] =
                    m_column[static_cast<std::size_t>(j)].term;
            }
        }
    }

    // Adds the levels of the next column, or at the end those of the letters no column needs.
    void planNext() {
        const auto& known = m_known;
        int& low = m_low;
        int& high = m_high;
        const bool equalAddends = m_equalAddends;
        if (low <= high) {
            const Choice up = choose(low);
            Choice down;
            // The decisions below are on data no predictor learns: they are worked out with
            // bit operations and looked up rather than branched on.
            bool fromTop = false;
            if (low < high) {
                down = choose(high);
                // On a tie: with equal addends only a check from the top beats work from the
                // units; with unequal ones the top goes first.
                fromTop = (down.triedCount < up.triedCount) |
                          ((down.triedCount == up.triedCount) &
                           ((!equalAddends) | ((down.worked < 0) & (up.worked >= 0))));
            }
            const int j = fromTop ? high : low;
            const Choice choice = fromTop ? down : up;
            high -= static_cast<int>(fromTop);
            low += static_cast<int>(!fromTop);
            const Column& column = m_column[static_cast<std::size_t>(j)];
            const bool last = low > high;
            const bool works = choice.worked >= 0;
            // Read from place 0 when there is nothing to work out or try, and then not used.
            const Term worked = column.term[static_cast<std::size_t>(works ? choice.worked : 0)];
            int separate = choice.triedCount;
            const int triedPlace = separate == 2 ? choice.second : choice.first;
            const Term tried = column.term[static_cast<std::size_t>(triedPlace)];
            // The last letter tried goes with the worked-out one. From the top down the
            // worked-out digit must fall in 0 .. 9 without a remainder: the masks follow it only
            // for a tried letter of weight 1.
            const bool fused =
                works & (separate > 0) &
                ((!fromTop & !last) | ((static_cast<unsigned>(tried.coef) & 1u) != 0));
            separate -= static_cast<int>(fused);
            for (int t = 0; t < separate; ++t) {
                Level& level = m_level[static_cast<std::size_t>(m_levelCount++)];
                level = Level{};
                level.kind = Kind::Try;
                level.letter =
                    column.term[static_cast<std::size_t>(t == 0 ? choice.first : choice.second)]
                        .letter;
                level.firstCheck = static_cast<std::uint8_t>(m_checkCount);
                learn(level.letter, j);
                level.checkCount = static_cast<std::uint8_t>(m_checkCount - level.firstCheck);
            }
            Level& level = m_level[static_cast<std::size_t>(m_levelCount++)];
            level = Level{};
            level.kind = levelKinds[static_cast<std::size_t>(
                static_cast<unsigned>(fused) << 3 | static_cast<unsigned>(last) << 2 |
                static_cast<unsigned>(fromTop) << 1 | static_cast<unsigned>(works))];
            level.letter = works ? worked.letter : static_cast<std::int8_t>(checker);
            level.coef = works ? worked.coef : std::int8_t{0};
            level.tried = tried; // read only when fused
            // The other terms in their places: the two given to the level weigh nothing there.
            level.term = column.term;
            if (works) {
                level.term[static_cast<std::size_t>(choice.worked)] = Term{blank, 0};
            }
            if (fused) {
                level.term[static_cast<std::size_t>(triedPlace)] = Term{blank, 0};
            }
            level.firstCheck = static_cast<std::uint8_t>(m_checkCount);
            if (fused) {
                learn(tried.letter, j);
            }
            if (works) {
                learn(worked.letter, j);
            }
            level.checkCount = static_cast<std::uint8_t>(m_checkCount - level.firstCheck);
            return;
        }
        // Letters no column needs take what is left.
        for (std::uint64_t rest = m_letters; rest != 0; rest &= rest - 1) {
            const int l = std::countr_zero(rest);
            if (!known[static_cast<std::size_t>(l)]) {
                Level& level = m_level[static_cast<std::size_t>(m_levelCount++)];
                level = Level{};
                level.kind = Kind::Try;
                level.letter = static_cast<std::int8_t>(l);
            }
        }
        Level& end = m_level[static_cast<std::size_t>(m_levelCount++)];
        end = Level{};
        end.kind = Kind::End;
    }

    int total(const std::array<Term, 3>& term) const {
        return term[0].coef * m_digit[static_cast<std::size_t>(term[0].letter)] +
               term[1].coef * m_digit[static_cast<std::size_t>(term[1].letter)] +
               term[2].coef * m_digit[static_cast<std::size_t>(term[2].letter)];
    }

    bool checksPass(const Level& level) const {
        for (int c = level.firstCheck; c < level.firstCheck + level.checkCount; ++c) {
            const int s = total(m_check[static_cast<std::size_t>(c)]);
            if (((completable >> (s + workedOffset)) & 1u) == 0) {
                return false;
            }
        }
        return true;
    }

    // The digits level i may give its letter, with the levels before it holding theirs; a
    // level that only checks offers the digit 10, which no letter holds.
    [[gnu::always_inline]] unsigned options(int i, unsigned used) {
        const Level& level = m_level[static_cast<std::size_t>(i)];
        const int up = m_up[static_cast<std::size_t>(i)];
        const int down = m_down[static_cast<std::size_t>(i)];
        const unsigned open = m_allowed[static_cast<std::size_t>(level.letter)] & ~used;
        // The carries the next level starts from, set here once rather than at each digit
        // taken; the kinds whose carries depend on the digit set them when they take it.
        m_up[static_cast<std::size_t>(i + 1)] = up;
        m_down[static_cast<std::size_t>(i + 1)] = down;
        switch (level.kind) {
        case Kind::Try:
            return open;
        case Kind::UpWork: {
            const Worked worked =
                workedUp[level.coef < 0 ? 1 : 0]
                        [static_cast<std::size_t>(total(level.term) + up + workedOffset)];
            m_up[static_cast<std::size_t>(i + 1)] = worked.carry;
            return open & 1u << worked.digit;
        }
        case Kind::UpCheck: {
            const int s = total(level.term) + up;
            m_up[static_cast<std::size_t>(i + 1)] = s == 10;
            return s == 0 || s == 10 ? checkOnly : 0;
        }
        case Kind::DownWork: {
            // The digit for carry in 0 and the one for 1, a step apart.
            const int s = total(level.term) - 10 * down;
            const int zero = level.coef < 0 ? s : -s;
            const int one = level.coef < 0 ? s + 1 : -s - 1;
            m_carry[static_cast<std::size_t>(i)] = one;
            return open & (digitBit(zero) | digitBit(one));
        }
        case Kind::DownCheck: {
            const int carry = 10 * down - total(level.term);
            m_down[static_cast<std::size_t>(i + 1)] = carry;
            return carry == 0 || carry == 1 ? checkOnly : 0;
        }
        case Kind::LastWork: {
            const int s = total(level.term) + up - 10 * down;
            return open & digitBit(level.coef < 0 ? s : -s);
        }
        case Kind::LastCheck:
            return total(level.term) + up == 10 * down ? checkOnly : 0;
        case Kind::TryUpWork: {
            // worked = (r + m * tried) mod 10 for the tried letter's digit.
            const int base = total(level.term) + up;
            m_base[static_cast<std::size_t>(i)] = base;
            const int r =
                remainder[static_cast<std::size_t>((level.coef < 0 ? base : -base) + workedOffset)];
            const int m = remainder[static_cast<std::size_t>(
                (level.coef < 0 ? level.tried.coef : -level.tried.coef) + workedOffset)];
            const unsigned tried = m_allowed[static_cast<std::size_t>(level.tried.letter)] & ~used;
            return tried & spread[static_cast<std::size_t>(m)][rotate(open, r)] &
                   ~landsOnItself[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)];
        }
        case Kind::TryDownWork:
        case Kind::TryLastWork: {
            // worked = r + m * tried with m = +-1 and no remainder; r for carry in 0 and 1.
            const int base =
                total(level.term) - 10 * down + (level.kind == Kind::TryLastWork ? up : 0);
            m_base[static_cast<std::size_t>(i)] = base;
            const unsigned tried = m_allowed[static_cast<std::size_t>(level.tried.letter)] & ~used;
            const bool same = (level.coef < 0) == (level.tried.coef > 0); // m = +1
            const int sign = level.coef < 0 ? 1 : -1;
            const unsigned zero = tried & landing(open, sign * base, same);
            if (level.kind == Kind::TryLastWork) {
                return zero;
            }
            return zero | (tried & landing(open, sign * (base + 1), same)) << 10;
        }
        case Kind::End:
            if (m_found++ == 0) {
                int k = 0;
                for (std::uint64_t rest = m_letters; rest != 0; rest &= rest - 1) {
                    m_first[static_cast<std::size_t>(k++)] =
                        m_digit[static_cast<std::size_t>(std::countr_zero(rest))];
                }
            }
            return 0;
        }
        return 0;
    }

    // The digits d, of 0 .. 9, for which r + d (same) or r - d falls on a digit of `open`
    // other than d itself.
    static unsigned landing(unsigned open, int r, bool same) {
        if (same) {
            return r == 0 ? 0 : shift(open, r);
        }
        const unsigned self = r >= 0 && r <= 18 && r % 2 == 0 ? 1u << (r / 2) : 0;
        return shift(reversed[open], 9 - r) & ~self;
    }

    // Bit d of the result is bit d + r of `bits`, for d and d + r in 0 .. 9.
    static unsigned shift(unsigned bits, int r) {
        if (r >= 0) {
            return r <= 9 ? bits >> r : 0;
        }
        return r >= -9 ? (bits << -r) & 0x3FFu : 0;
    }

    // Bit d of the result is bit (d + r) mod 10 of `bits`.
    static unsigned rotate(unsigned bits, int r) {
        return ((bits >> r) | (bits << (10 - r))) & 0x3FFu;
    }

    // std::min without the jump the compiler makes of it.
    static unsigned lesser(unsigned a, unsigned b) {
        return b ^ ((a ^ b) & (0u - static_cast<unsigned>(a < b)));
    }

    static unsigned digitBit(int d) { return d >= 0 && d <= 9 ? 1u << d : 0; }

    // Depth first over the levels, without recursion: each level keeps the digits it has
    // still to try and the digits the levels before it hold.
    void search() {
        int i = 0;
        m_up[0] = 0;
        m_down[0] = 0;
        planNext();
        unsigned rest = options(0, 0); // level i's, kept in m_rest while deeper levels run
        if (rest == 0) {
            return;
        }
        m_before[0] = 0;
        while (true) {
            if (rest == 0) {
                if (i == 0) {
                    return;
                }
                --i;
                rest = m_rest[static_cast<std::size_t>(i)];
                continue;
            }
            const int option = std::countr_zero(rest);
            rest &= rest - 1;
            const Level& level = m_level[static_cast<std::size_t>(i)];
            int d = option;
            unsigned taken = 1u << option;
            switch (level.kind) {
            case Kind::DownWork:
                m_down[static_cast<std::size_t>(i + 1)] =
                    option == m_carry[static_cast<std::size_t>(i)] ? 1 : 0;
                break;
            case Kind::TryUpWork: {
                const int s = m_base[static_cast<std::size_t>(i)] + level.tried.coef * option;
                const Worked worked =
                    workedUp[level.coef < 0 ? 1 : 0][static_cast<std::size_t>(s + workedOffset)];
                m_digit[static_cast<std::size_t>(level.tried.letter)] = option;
                d = worked.digit;
                m_up[static_cast<std::size_t>(i + 1)] = worked.carry;
                taken |= 1u << d;
                break;
            }
            case Kind::TryDownWork:
            case Kind::TryLastWork: {
                const int carry = option >= 10 ? 1 : 0;
                const int tried = option - 10 * carry;
                const int s =
                    m_base[static_cast<std::size_t>(i)] + carry + level.tried.coef * tried;
                m_digit[static_cast<std::size_t>(level.tried.letter)] = tried;
                d = level.coef < 0 ? s : -s;
                taken = 1u << tried | 1u << d;
                if (level.kind == Kind::TryDownWork) {
                    m_down[static_cast<std::size_t>(i + 1)] = carry;
                }
                break;
            }
            default:
                break;
            }
            m_digit[static_cast<std::size_t>(level.letter)] = d;
            const unsigned used = m_before[static_cast<std::size_t>(i)] | (taken & 0x3FFu);
            ++m_nodes;
            if (level.checkCount != 0 && !checksPass(level)) {
                continue;
            }
            if (i + 1 == m_levelCount) {
                planNext();
            }
            const unsigned next = options(i + 1, used);
            if (next == 0) {
                if (m_found >= 2) {
                    return;
                }
                continue; // nothing to go on with: the next option here
            }
            m_rest[static_cast<std::size_t>(i)] = rest;
            ++i;
            rest = next;
            m_before[static_cast<std::size_t>(i)] = used;
        }
    }

    std::uint64_t m_letters;
    int m_columns = 0;
    bool m_impossible = false;
    // Filled as far as used, not beforehand: most candidates end within a few levels.
    std::array<Column, maxPairColumns> m_column;
    std::array<Level, maxLevels> m_level;
    int m_levelCount = 0;
    std::array<std::array<Term, 3>, maxPairColumns> m_check; // columns checked in between
    int m_checkCount = 0;
    // The plan's state between steps.
    bool m_equalAddends = false;
    int m_low = 0;  // the lowest column not yet planned
    int m_high = 0; // the highest
    // By letter number, set for the addition's letters and the blank only.
    std::array<bool, blank + 1> m_known;               // letters a planned level gives a digit
    std::array<std::uint32_t, blank + 1> m_columnsOf;  // the columns a letter counts in
    std::array<int, blank + 1> m_uses;                 // how many
    std::array<std::int8_t, maxPairColumns> m_unknown; // a column's letters not yet known
    std::array<unsigned, checker + 1> m_allowed;       // digits a letter may take
    // Wider than a digit needs: stores through a char type could alias every member, which
    // would make the compiler reload the search's state after each one.
    std::array<int, checker + 1> m_digit;
    std::array<int, maxLetters> m_first{};    // by the letters' order
    std::array<unsigned, maxLevels> m_rest;   // digits the levels before i have still to try
    std::array<int, maxLevels + 1> m_up;      // carry into the lowest open column
    std::array<int, maxLevels + 1> m_down;    // carry the highest open column passes on
    std::array<int, maxLevels> m_carry;       // a top-down level: the digit that means carry in 1
    std::array<int, maxLevels> m_base;        // a joined level's column total so far
    std::array<unsigned, maxLevels> m_before; // digits the levels before each one hold
    int m_found = 0;
    std::int64_t m_nodes = 0;
};

} // namespace

QuickCount countPairUpToTwo(const PairAddition& addition) {
    return PairSearch(addition).run();
}

} // namespace veltrum
