/*
 * Narrows the candidate digits and carries in a State until no rule here removes more, or a
 * contradiction shows. propagate drives the work: it takes newly fixed digits from the other
 * symbols, refits the columns marked dirty, looks for digits with a single possible holder, and
 * lastly tests the whole sum modulo nine. Later rules run only when the earlier ones have nothing
 * left to do, and what they remove sends control back to the start. ColumnFit does the column work
 * by backtracking, with a table of failed places shared by the fits of one thread.
 */
#include "propagation.h"

#include <algorithm>
#include <cstdlib>

namespace veltrum::deduction {
namespace {

// A bound of 1 gives (1 << 2) - 1, which is bits 0 and 1. The largest bound, 12, needs 13 bits and
// still fits the set.
CarrySet carriesUpTo(int bound) {
    return static_cast<CarrySet>((1u << (bound + 1)) - 1);
}

// The set must not be empty: countr_zero would then give 16, which is no digit or carry.
int lowest(std::uint16_t set) {
    return std::countr_zero(set);
}
// For 0x3FF there are 6 leading zeros in 16 bits, so the result is 15 - 6 = 9. An empty set would
// give -1.
int highest(std::uint16_t set) {
    return 15 - std::countl_zero(set);
}

// The search for one choice of the symbols and carries of a run of columns that makes every
// column's sum hold. The run's columns are taken together as one sum, place values
// weighted, which bounds the search; each column is checked on its own at the end.
class ColumnFit {
public:
    // Copies the domains out of the state, so the search can change them freely until store writes
    // them back. The run may hold at most maxSpan columns, which sizes perColumn and the carry
    // arrays.
    ColumnFit(const Model& model, int first, int last, const State& state)
        : m_first(first), m_last(last) {
        int weight = 1;
        for (int k = first; k <= last; ++k) {
            const Column& column = model.columns[k - 1];
            m_constant += weight * column.constant;
            for (const ColumnTerm& term : column.terms) {
                int i = 0;
                while (i < m_count && m_terms[i].letter != term.letter) {
                    ++i;
                }
                if (i == m_count) {
                    m_terms[m_count++] = Term{term.letter, 0, state.candidates[term.letter], {}};
                }
                // A symbol met in both columns becomes one term: a count of 1 in the lower and -1
                // in the upper gives 1 - 10 = -9.
                m_terms[i].coefficient += weight * term.coefficient;
                m_terms[i].perColumn[k - first] = term.coefficient;
            }
            weight *= 10;
        }
        // After the loop the weight is one place above the run: 10 for one column, 100 for two.
        m_weightOut = weight;
        m_columnConstant.fill(0);
        for (int k = first; k <= last; ++k) {
            m_columnConstant[k - first] = model.columns[k - 1].constant;
        }
        // Larger weights first: the bounds close in sooner.
        std::sort(m_terms.begin(), m_terms.begin() + m_count, [](const Term& a, const Term& b) {
            return std::abs(a.coefficient) > std::abs(b.coefficient);
        });
        for (int k = first - 1; k <= last; ++k) {
            m_carries[k - first + 1] = state.carries[k];
        }
    }

    // Narrows every value to those a fit contains; false when there is no fit at all.
    bool narrow() {
        std::array<DigitSet, maxLetters> supported{};
        std::array<CarrySet, maxSpan + 1> supportedCarry{};
        auto takeFit = [&] {
            for (int i = 0; i < m_count; ++i) {
                supported[i] |= static_cast<DigitSet>(1u << m_choice[i]);
            }
            for (int j = 0; j <= span(); ++j) {
                supportedCarry[j] |= static_cast<CarrySet>(1u << m_carryChoice[j]);
            }
        };
        // A place with no fit below stays without one while the domains only narrow: the table
        // of such places serves every search of this narrowing. A search that holds a term to
        // one value notes only places below that term, which do not read it.
        failed.clear();
        for (int i = 0; i < m_count; ++i) {
            const DigitSet all = m_terms[i].domain;
            m_notedFrom = i + 1;
            for (DigitSet rest = all; rest != 0; rest &= rest - 1) {
                const DigitSet value = rest & -rest;
                if (supported[i] & value) {
                    continue;
                }
                // Only this term is held to the value; the full domain must be put back before the
                // next value is tried.
                m_terms[i].domain = value;
                const bool fits = find();
                m_terms[i].domain = all;
                if (fits) {
                    takeFit();
                }
            }
            // Later searches use the smaller domain. Fits already taken stay valid, since their
            // values are all in the supported sets.
            m_terms[i].domain = supported[i];
            if (supported[i] == 0) {
                return false;
            }
        }
        // Lookups go on, however: a place that failed with the full carry sets also fails when one
        // of them is held to a single value.
        m_notedFrom = maxLetters + 1; // a carry held to one value: note nothing
        // Without terms the loop above never searched, so the carries get their first fit here.
        if (m_count == 0 && find()) {
            takeFit();
        }
        for (int j = 0; j <= span(); ++j) {
            const CarrySet all = m_carries[j];
            for (CarrySet rest = all; rest != 0; rest &= rest - 1) {
                const CarrySet value = rest & -rest;
                if (supportedCarry[j] & value) {
                    continue;
                }
                m_carries[j] = value;
                const bool fits = find();
                m_carries[j] = all;
                if (fits) {
                    takeFit();
                }
            }
            m_carries[j] = supportedCarry[j];
            if (supportedCarry[j] == 0) {
                return false;
            }
        }
        return true;
    }

    // Meant to follow a narrow() that returned true; after a false one, a set here may be empty.
    void store(State& state) const {
        for (int i = 0; i < m_count; ++i) {
            state.candidates[m_terms[i].letter] = m_terms[i].domain;
        }
        for (int k = m_first - 1; k <= m_last; ++k) {
            state.carries[k] = m_carries[k - m_first + 1];
        }
    }

    static constexpr int maxSpan = 2;

private:
    struct Term {
        int letter = 0;
        int coefficient = 0; // weighted over the run
        DigitSet domain = 0;
        std::array<int, maxSpan> perColumn{};
    };

    int span() const { return m_last - m_first + 1; }

    // One fit of the present domains, left in m_choice and m_carryChoice.
    bool find() {
        int below = 0;
        int above = 0;
        for (int i = m_count - 1; i >= 0; --i) {
            const int c = m_terms[i].coefficient;
            const int a = c * lowest(m_terms[i].domain);
            const int b = c * highest(m_terms[i].domain);
            // With a negative coefficient the highest digit gives the least product: -1 over {2,
            // 5} gives -2 and -5.
            below += std::min(a, b);
            above += std::max(a, b);
            m_restLow[i] = below;
            m_restHigh[i] = above;
        }
        m_restLow[m_count] = 0;
        m_restHigh[m_count] = 0;
        const CarrySet in = m_carries[0];
        const CarrySet out = m_carries[span()];
        // The whole run must satisfy terms + constant + carry in - m_weightOut * carry out = 0.
        // The low end pairs the least carry in with the greatest carry out. With constant 0,
        // weight 10 and both carries in {0, 1}, the ends are -10 and 1.
        m_lowEnd = m_constant + lowest(in) - m_weightOut * highest(out);
        m_highEnd = m_constant + highest(in) - m_weightOut * lowest(out);
        return search(0, 0, 0, 0);
    }

    // Whether the carries chain through the columns for the digits chosen.
    bool carriesChain() {
        for (CarrySet in = m_carries[0]; in != 0; in &= in - 1) {
            int carry = lowest(in);
            m_carryChoice[0] = carry;
            bool holds = true;
            for (int j = 0; j < span() && holds; ++j) {
                int total = m_columnConstant[j] + carry;
                for (int i = 0; i < m_count; ++i) {
                    total += m_terms[i].perColumn[j] * m_choice[i];
                }
                // For 8 + 5 - 4 with carry 1 the total is 10, so 1 is carried on if the next set
                // allows it. The sign is tested first because a negative total must not reach the
                // shift.
                holds = total >= 0 && total % 10 == 0 && total / 10 <= maxCarry &&
                        (m_carries[j + 1] >> (total / 10) & 1);
                carry = total / 10;
                m_carryChoice[j + 1] = carry;
            }
            if (holds) {
                return true;
            }
        }
        return false;
    }

    // partial: the weighted sum of the digits chosen so far; lowColumn: their sum in the run's
    // lowest column alone.
    bool search(int i, int partial, int lowColumn, DigitSet used) {
        // A fit needs the total to be exactly 0. If even the least total is above 0, or the
        // greatest below it, no choice of the remaining digits helps.
        if (partial + m_restLow[i] + m_lowEnd > 0 || partial + m_restHigh[i] + m_highEnd < 0) {
            return false;
        }
        if (i == m_count) {
            return carriesChain();
        }
        // Different orders of the same digits often meet again with the same sums so far: a
        // place that failed once fails again.
        const bool remembered = i >= 2 && i + 1 < m_count;
        // The key holds all that the rest of the search depends on apart from the domains. For two
        // columns, partial and lowColumn together fix the upper column: 57 and 7 mean it stands at
        // (57 - 7) / 10 = 5. The added offsets keep negative sums from spilling into the
        // neighbouring fields; a lowColumn of -5 is stored as 2043.
        const std::uint64_t key = (static_cast<std::uint64_t>(i) << 56) |
                                  (static_cast<std::uint64_t>(used) << 44) |
                                  (static_cast<std::uint64_t>(lowColumn + (1 << 11)) << 32) |
                                  static_cast<std::uint32_t>(partial + (1 << 23));
        if (remembered && failed.contains(key)) {
            return false;
        }
        const Term& term = m_terms[i];
        for (DigitSet rest = term.domain & ~used; rest != 0; rest &= rest - 1) {
            const int digit = lowest(rest);
            m_choice[i] = digit;
            // On success the search returns at once, so m_choice still holds the fit for takeFit
            // to read.
            if (search(i + 1, partial + term.coefficient * digit,
                       lowColumn + term.perColumn[0] * digit,
                       used | static_cast<DigitSet>(1u << digit))) {
                return true;
            }
        }
        // Noted only after every digit has been tried, and only for places whose remaining terms
        // have their full domains.
        if (remembered && i >= m_notedFrom) {
            failed.insert(key);
        }
        return false;
    }

    // Places of one find() known to fail, in a table that a new find() empties by its stamp.
    class FailedPlaces {
    public:
        void clear() { ++m_stamp; }
        bool contains(std::uint64_t key) const {
            // The probe ends at the first slot with an old stamp. Such a slot exists because
            // insert stops filling at about half the table, and single entries are never removed,
            // which would break a probe chain.
            for (std::size_t slot = hash(key);; slot = (slot + 1) & mask) {
                if (m_stamps[slot] != m_stamp) {
                    return false;
                }
                if (m_keys[slot] == key) {
                    return true;
                }
            }
        }
        void insert(std::uint64_t key) {
            // Two cases start a new count: clear() has moved the stamp since the last insert, or
            // more than 4096 of the 8192 slots are filled. Only the second needs a new stamp here.
            if (m_used * 2 > size || m_usedStamp != m_stamp) {
                if (m_usedStamp == m_stamp) {
                    ++m_stamp; // full: forget, which is always allowed
                }
                m_usedStamp = m_stamp;
                m_used = 0;
            }
            std::size_t slot = hash(key);
            // Equal keys are not looked for: search has found this key absent on entry, and its
            // deeper calls insert only keys with a higher place number.
            while (m_stamps[slot] == m_stamp) {
                slot = (slot + 1) & mask;
            }
            m_stamps[slot] = m_stamp;
            m_keys[slot] = key;
            ++m_used;
        }

    private:
        static constexpr std::size_t size = 1 << 13;
        static constexpr std::size_t mask = size - 1;
        static std::size_t hash(std::uint64_t key) {
            // The shift has to match the size: 64 - 51 leaves 13 bits, just enough to index 1 <<
            // 13 slots.
            return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 51) & mask;
        }
        std::array<std::uint64_t, size> m_keys{};
        std::array<std::uint32_t, size> m_stamps{};
        std::uint32_t m_stamp = 1;
        std::uint32_t m_usedStamp = 0;
        std::size_t m_used = 0;
    };
    // One table per thread, about 98 KB of keys and stamps, shared by the ColumnFit objects of
    // that thread. Each narrow() clears it first, since entries hold only for the terms and
    // domains they were found with.
    static thread_local FailedPlaces failed;

    int m_first;
    int m_last;
    std::array<Term, maxLetters> m_terms{};
    int m_count = 0;
    int m_constant = 0;                            // written digits, place values weighted
    std::array<int, maxSpan> m_columnConstant{};   // each column's own
    int m_weightOut = 10;                          // the place value of the carry out of the run
    std::array<CarrySet, maxSpan + 1> m_carries{}; // into the run, between, out of it
    // Search scratch: the least and most the terms from i on can add, the ends' range.
    std::array<int, maxLetters + 1> m_restLow{};
    std::array<int, maxLetters + 1> m_restHigh{};
    int m_lowEnd = 0;
    int m_highEnd = 0;
    std::array<int, maxLetters> m_choice{};
    std::array<int, maxSpan + 1> m_carryChoice{};
    int m_notedFrom = 0; // the first place whose failures the table takes
};

thread_local ColumnFit::FailedPlaces ColumnFit::failed;

// The remainder in C++ takes the sign of the value: -4 % 9 is -4, and adding 9 before the second
// remainder gives 5.
int mod9(int value) {
    return ((value % 9) + 9) % 9;
}

// Whether the open symbols from i on can complete the remainder, all different.
bool ninesFit(const NinesGroup& group, const State& state, std::size_t i, int remainder,
              DigitSet used, std::array<DigitSet, maxLetters + 1>& supported,
              std::array<int, maxLetters>& choice) {
    if (i == group.open.size()) {
        if (remainder != 0) {
            return false;
        }
        for (std::size_t j = 0; j < group.open.size(); ++j) {
            supported[group.open[j]] |= static_cast<DigitSet>(1u << choice[j]);
        }
        return true;
    }
    const int letter = group.open[i];
    bool any = false;
    for (DigitSet rest = state.candidates[letter] & ~used; rest != 0; rest &= rest - 1) {
        const int digit = lowest(rest);
        choice[i] = digit;
        // The result is gathered with |= so that every digit is tried. Stopping at the first fit
        // would leave digits out of supported that other fits contain.
        any |= ninesFit(group, state, i + 1, mod9(remainder + group.coefficient[letter] * digit),
                        used | static_cast<DigitSet>(1u << digit), supported, choice);
    }
    return any;
}

} // namespace

// Leading symbols start with 0 among their candidates as well; model.leading is not consulted here
// or in propagate. The carries into the units and out of the top have bound 0, so both begin as
// the single value 0.
State initialState(const Model& model) {
    State state;
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        state.candidates[letter] = allDigits;
    }
    for (int k = 0; k <= model.columnCount; ++k) {
        state.carries[k] = carriesUpTo(model.carryBound[k]);
    }
    return state;
}

bool allFixed(const Model& model, const State& state) {
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        if (!isSingle(state.candidates[letter])) {
            return false;
        }
    }
    return true;
}

// On failure the state is left as it was, because store runs only after a successful narrowing.
bool narrowColumns(const Model& model, int first, int last, State& state) {
    ColumnFit fit(model, first, last, state);
    if (!fit.narrow()) {
        return false;
    }
    fit.store(state);
    return true;
}

// Adding up the column equations of the run turns every inner carry into -9 times itself, so terms
// + constants + carry in - carry out must be a multiple of 9. This needs both end carries to be
// known; otherwise no group is made and false is returned, which is not a contradiction.
bool ninesGroup(const Model& model, const State& state, int first, int last, NinesGroup& group) {
    const CarrySet in = state.carries[first - 1];
    const CarrySet out = state.carries[last];
    if (!isSingle(in) || !isSingle(out)) {
        return false;
    }
    group = NinesGroup{};
    group.first = first;
    group.last = last;
    group.constant = lowest(in) - lowest(out);
    for (int k = first; k <= last; ++k) {
        const Column& column = model.columns[k - 1];
        group.constant += column.constant;
        for (const ColumnTerm& term : column.terms) {
            group.coefficient[term.letter] += term.coefficient;
        }
    }
    for (int letter = 1; letter <= model.letterCount; ++letter) {
        const int c = group.coefficient[letter];
        // A count that is a multiple of 9, 0 included, adds nothing modulo nine whatever the
        // digit, so the symbol is left out even when it is open.
        if (mod9(c) == 0) {
            continue;
        }
        if (isSingle(state.candidates[letter])) {
            group.constant += c * lowest(state.candidates[letter]);
        } else {
            group.open.push_back(letter);
        }
    }
    return true;
}

bool narrowNines(const NinesGroup& group, State& state) {
    // True means only that no contradiction was found; a group with too many open symbols is left
    // unsearched.
    if (group.open.size() > static_cast<std::size_t>(ninesMaxOpen)) {
        return true;
    }
    std::array<DigitSet, maxLetters + 1> supported{};
    std::array<int, maxLetters> choice{};
    // With no open symbols this just checks that the constant is a multiple of 9.
    if (!ninesFit(group, state, 0, mod9(group.constant), 0, supported, choice)) {
        return false;
    }
    for (int letter : group.open) {
        state.candidates[letter] &= supported[letter];
    }
    return true;
}

// Returns true once no rule removes anything more. On false, conflict describes the first
// contradiction met and the state stays partly narrowed, so a caller that wants to go back needs
// its own copy. fixedInOrder may be null; otherwise it is appended to, and symbols already fixed
// on entry are listed too.
bool propagate(const Model& model, State& state, Conflict& conflict,
               std::vector<Fix>* fixedInOrder) {
    using Kind = Conflict::Kind;
    // Every column starts dirty: 5 columns give 0b11111. Shifting a 32-bit value by 32 is
    // undefined, hence the separate case.
    std::uint32_t dirty = model.columnCount >= 32 ? ~0u : (1u << model.columnCount) - 1;
    std::uint32_t announced = 0; // fixed symbols whose digit has left the others
    auto touched = [&](int letter) { dirty |= model.columnsOfLetter[letter]; };
    while (true) {
        bool moved = false;
        for (int letter = 1; letter <= model.letterCount; ++letter) {
            const DigitSet digit = state.candidates[letter];
            if (!isSingle(digit) || (announced >> letter & 1)) {
                continue;
            }
            announced |= 1u << letter;
            if (fixedInOrder != nullptr) {
                fixedInOrder->push_back({letter, lowestValue(digit)});
            }
            for (int other = 1; other <= model.letterCount; ++other) {
                if (other == letter || !(state.candidates[other] & digit)) {
                    continue;
                }
                state.candidates[other] &= ~digit;
                touched(other);
                // If two symbols are both down to 3, the lower-numbered one is announced first and
                // empties the other here.
                if (state.candidates[other] == 0) {
                    conflict = {Kind::SameDigit, 0, other, letter};
                    return false;
                }
            }
            moved = true;
        }
        // Taking a digit away may have fixed a symbol the loop had already passed, so the scan
        // repeats until it finds nothing new.
        if (moved) {
            continue;
        }
        if (dirty != 0) {
            const int k = std::countr_zero(dirty) + 1;
            // The bit is cleared before the fit, so that changes found below can mark this same
            // column again.
            dirty &= dirty - 1;
            const Column& column = model.columns[k - 1];
            const State before = state;
            if (!narrowColumns(model, k, k, state)) {
                conflict = {Kind::Column, k, 0, 0};
                return false;
            }
            for (int letter : column.letters) {
                if (state.candidates[letter] != before.candidates[letter]) {
                    touched(letter);
                }
            }
            // This carry is also the carry out of column k - 1, whose bit is k - 2. The units have
            // no column below them.
            if (state.carries[k - 1] != before.carries[k - 1] && k > 1) {
                dirty |= 1u << (k - 2);
            }
            // The carry out feeds column k + 1, which is bit k.
            if (state.carries[k] != before.carries[k] && k < model.columnCount) {
                dirty |= 1u << k;
            }
            continue;
        }
        // Ten different symbols must use all ten digits, so a digit nobody can take is a
        // contradiction and one with a single holder belongs to it. With fewer symbols a digit may
        // go unused, and neither conclusion holds.
        if (model.letterCount == 10) {
            for (int digit = 0; digit < 10 && !moved; ++digit) {
                int holder = 0;
                int holders = 0;
                for (int letter = 1; letter <= 10; ++letter) {
                    if (state.candidates[letter] >> digit & 1) {
                        holder = letter;
                        ++holders;
                    }
                }
                if (holders == 0) {
                    conflict = {Kind::UnusedDigit, 0, digit, 0};
                    return false;
                }
                // A holder that is already fixed must not count as progress, or the outer loop
                // would never end.
                if (holders == 1 && !isSingle(state.candidates[holder])) {
                    state.candidates[holder] = static_cast<DigitSet>(1u << digit);
                    touched(holder);
                    moved = true;
                }
            }
            if (moved) {
                continue;
            }
        }
        NinesGroup group;
        // For a single column the fit above is already exact, so this test could add nothing.
        if (model.columnCount > 1 && ninesGroup(model, state, 1, model.columnCount, group)) {
            const State before = state;
            if (!narrowNines(group, state)) {
                conflict = {Kind::Nines, 1, 0, model.columnCount};
                return false;
            }
            for (int letter : group.open) {
                if (state.candidates[letter] != before.candidates[letter]) {
                    touched(letter);
                    // Marking columns dirty is not enough by itself: without moved, the function
                    // would return before they were looked at again.
                    moved = true;
                }
            }
            if (moved) {
                continue;
            }
        }
        return true;
    }
}

} // namespace veltrum::deduction
