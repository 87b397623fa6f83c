#include "letterequation.h"

#include "solver/poweroftendivisor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace veltrum {
namespace {

constexpr std::uint64_t tenToTheNineteenth = 10'000'000'000'000'000'000u;

// The inverse of 5^k modulo 2^64: a multiple of 10^k shifted right by k bits and times this
// is the multiple divided by 10^k, without a division.
constexpr std::array<std::uint64_t, maxPowerOfTen + 1> inverseOfFivePower = [] {
    std::array<std::uint64_t, maxPowerOfTen + 1> table{};
    std::uint64_t power = 1;
    for (auto& inverse : table) {
        inverse = power; // right in the lowest 3 bits; each step doubles that
        for (int i = 0; i < 5; ++i) {
            inverse *= 2 - power * inverse;
        }
        power *= 5;
    }
    return table;
}();

// digitsSolving[f][r]: the digits d with f * d + r a multiple of 10.
constexpr std::array<std::array<unsigned, 10>, 10> digitsSolving = [] {
    std::array<std::array<unsigned, 10>, 10> table{};
    for (int f = 0; f < 10; ++f) {
        for (int r = 0; r < 10; ++r) {
            for (int d = 0; d < 10; ++d) {
                if ((f * d + r) % 10 == 0) {
                    table[static_cast<std::size_t>(f)][static_cast<std::size_t>(r)] |= 1u << d;
                }
            }
        }
    }
    return table;
}();

// digitsClearing[f][x]: the digits d with f * d + x a multiple of 10, for x up to 9 + 9 * 9: a
// place's digit so far plus a step times a digit, looked up without taking it modulo 10.
constexpr std::array<std::array<std::uint16_t, 91>, 10> digitsClearing = [] {
    std::array<std::array<std::uint16_t, 91>, 10> table{};
    for (std::size_t f = 0; f < 10; ++f) {
        for (std::size_t x = 0; x < 91; ++x) {
            table[f][x] = static_cast<std::uint16_t>(digitsSolving[f][x % 10]);
        }
    }
    return table;
}();

// A row of digitsClearing for a letter that never takes a digit away.
constexpr std::array<std::uint16_t, 10> noDigits{};

// placesFitting[f][digits]: the place digits x for which one of the digits d (a set of ten
// bits) has f * d + x a multiple of 10.
constexpr std::array<std::array<std::uint16_t, 1024>, 10> placesFitting = [] {
    std::array<std::array<std::uint16_t, 1024>, 10> table{};
    for (int f = 0; f < 10; ++f) {
        for (unsigned digits = 0; digits < 1024; ++digits) {
            unsigned places = 0;
            for (int d = 0; d < 10; ++d) {
                if ((digits >> d) & 1u) {
                    places |= 1u << ((100 - f * d) % 10);
                }
            }
            table[static_cast<std::size_t>(f)][digits] = static_cast<std::uint16_t>(places);
        }
    }
    return table;
}();

// stepsInto[s][places]: the digits d with s * d modulo 10 among the places (ten bits).
constexpr std::array<std::array<std::uint16_t, 1024>, 10> stepsInto = [] {
    std::array<std::array<std::uint16_t, 1024>, 10> table{};
    for (int s = 0; s < 10; ++s) {
        for (unsigned places = 0; places < 1024; ++places) {
            unsigned digits = 0;
            for (int d = 0; d < 10; ++d) {
                if ((places >> (s * d % 10)) & 1u) {
                    digits |= 1u << d;
                }
            }
            table[static_cast<std::size_t>(s)][places] = static_cast<std::uint16_t>(digits);
        }
    }
    return table;
}();

class QuickSearch {
public:
    explicit QuickSearch(const LetterEquation& equation) : m_count(equation.letterCount) {
        std::array<std::uint64_t, maxLetters> magnitude{};
        std::array<int, maxLetters> letterZeros{};
        for (int i = 0; i < m_count; ++i) {
            const std::int64_t w = equation.weight[i];
            magnitude[i] = w < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(w)
                                 : static_cast<std::uint64_t>(w);
            letterZeros[i] = zerosOf(w, magnitude[i]);
            m_letter[i] = i;
        }
        // The heaviest letters the equation asks for first: they pin down the size of the
        // sum. Then the rest from the units up, the heaviest first within a place, so that
        // the units digits cut the search as early as they can. A handful of letters: an
        // insertion sort beats the general one.
        const int first = std::clamp(equation.heaviestFirst, 0, m_count);
        for (int i = 0; i < first; ++i) {
            int best = i;
            for (int j = i + 1; j < m_count; ++j) {
                if (magnitude[m_letter[j]] > magnitude[m_letter[best]]) {
                    best = j;
                }
            }
            std::swap(m_letter[i], m_letter[best]);
        }
        for (int i = first + 1; i < m_count; ++i) {
            const int l = m_letter[i];
            int j = i;
            for (; j > first; --j) {
                const int k = m_letter[j - 1];
                if (letterZeros[k] < letterZeros[l] ||
                    (letterZeros[k] == letterZeros[l] && magnitude[k] >= magnitude[l])) {
                    break;
                }
                m_letter[j] = k;
            }
            m_letter[j] = l;
        }
        for (int i = 0; i < m_count; ++i) {
            m_weight[i] = equation.weight[m_letter[i]];
            m_digits[i] = equation.leading[m_letter[i]] ? 0x3FEu : 0x3FFu;
        }
        m_positive[m_count] = 0;
        m_negative[m_count] = 0;
        m_zeros[m_count] = maxPowerOfTen;
        // From the last position back: the fewest zeros from i on, and the one letter with
        // that many (if only one).
        int zeros = maxPowerOfTen;
        int lowest = -1;
        bool alone = false;
        for (int i = m_count - 1; i >= 0; --i) {
            m_positive[i] = m_positive[i + 1] + std::max<std::int64_t>(m_weight[i], 0);
            m_negative[i] = m_negative[i + 1] + std::min<std::int64_t>(m_weight[i], 0);
            const int z = letterZeros[m_letter[i]];
            if (z < zeros) {
                zeros = z;
                lowest = i;
                alone = true;
            } else if (z == zeros) {
                alone = false;
            }
            m_zeros[i] = static_cast<std::int8_t>(zeros);
            m_lone[i] = -1;
            if (alone && zeros < maxPowerOfTen) {
                m_lone[i] = static_cast<std::int8_t>(lowest);
                const std::int64_t w = m_weight[lowest];
                m_loneFactor[i] = static_cast<std::int8_t>((tenth(w, zeros) % 10 + 10) % 10);
            }
        }
        for (int i = 0; i + 1 < m_count; ++i) {
            m_jump[i] = m_zeros[i + 1] > m_zeros[i] + 1;
        }
        restrictLoneUnitsLetter();
        findLoneChildren();
        if (m_count > 0) {
            m_lastWeight = m_weight[m_count - 1];
            m_lastInverse = m_lastWeight != 0 ? 1.0 / static_cast<double>(m_lastWeight) : 0.0;
        }
    }

    QuickCount run() {
        if (m_count == 0) {
            return {1, 0, {}};
        }
        // The root needs no bound: with every digit free, the letters can move the total
        // anywhere from 9 * negative to 9 * positive, which takes in 0.
        const unsigned allowed = m_lone[0] == 0 ? loneLetterDigits(0, 0, 0x3FFu) : m_digits[0];
        if (allowed != 0) {
            search(allowed);
        }
        m_result.solutions = std::min(m_found, 2);
        m_result.nodes = m_nodes;
        return m_result;
    }

private:
    // The exponent of the largest power of ten (up to 10^18) dividing w, 0 ending in all of
    // them. 10^k divides w only if 2^k does, so the binary trailing zeros bound it from above
    // and seldom need lowering.
    static int zerosOf(std::int64_t w, std::uint64_t magnitude) {
        if (w == 0) {
            return maxPowerOfTen;
        }
        int zeros = std::min(std::countr_zero(magnitude), maxPowerOfTen);
        while (zeros > 0 && !powerOfTenDivisors[static_cast<std::size_t>(zeros)].divides(w)) {
            --zeros;
        }
        return zeros;
    }

    // When one letter alone has a weight that is not a multiple of 10^(k+1), with k the
    // zeros every weight ends in, its digit times its weight must be one by itself: with
    // AB + CB = DB, for one, B is 0.
    void restrictLoneUnitsLetter() {
        if (m_count == 0 || m_lone[0] < 0) {
            return;
        }
        const int lone = m_lone[0];
        for (int d = 0; d < 10; ++d) {
            if ((m_loneFactor[0] * d) % 10 != 0) {
                m_digits[lone] &= ~(1u << d);
            }
        }
    }

    // How each position works out the digits of the next when the next is a lone letter: within
    // the same place, the place's digit moves by a fixed step per digit of this letter.
    void findLoneChildren() {
        for (int i = 0; i < m_count; ++i) {
            m_afterPositive[i] = m_positive[i + 1];
            m_afterNegative[i] = m_negative[i + 1];
        }
        m_selfClearing.fill(noDigits.data());
        for (int i = 0; i + 1 < m_count; ++i) {
            const int next = i + 1;
            if (m_lone[next] != next) {
                m_nextLone[i] = NextLone::none;
                continue;
            }
            m_clearing[i] = digitsClearing[static_cast<std::size_t>(m_loneFactor[next])].data();
            if (m_zeros[i] == m_zeros[next]) {
                m_nextLone[i] = NextLone::samePlace;
                m_step[i] =
                    static_cast<std::int8_t>((tenth(m_weight[i], m_zeros[i]) % 10 + 10) % 10);
                // When one digit alone clears the place (the next letter's factor is odd and
                // not 5), a digit of this letter that would need that same digit there fails:
                // those are the d with (factor + step) * d + place digit a multiple of 10.
                const int factor = m_loneFactor[next];
                if (factor % 2 != 0 && factor != 5) {
                    m_selfClearing[i] =
                        digitsClearing[static_cast<std::size_t>((factor + m_step[i]) % 10)].data();
                }
                // The search tries the two together: the bound is for the letters after both.
                m_afterPositive[i] = m_positive[i + 2];
                m_afterNegative[i] = m_negative[i + 2];
            } else {
                m_nextLone[i] = NextLone::nextPlace;
            }
        }
    }

    // The digit of the lowest place left of a total (a multiple of 10^m_zeros[i]).
    std::size_t placeDigit(int i, std::int64_t total) const {
        // Moved up by a multiple of ten so that one unsigned remainder does: every total
        // stays far within +-8 * 10^18, where adding 10^19 lands in 0 .. 2^64 - 1.
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(tenth(total, m_zeros[i])) + tenToTheNineteenth) % 10);
    }

    // A multiple of 10^zeros divided by 10^zeros.
    static std::int64_t tenth(std::int64_t multiple, int zeros) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(multiple >> zeros) *
                                         inverseOfFivePower[static_cast<std::size_t>(zeros)]);
    }

    // The free digits that the lone letter of position i (there must be one) may take to
    // make the lowest non-zero digit of the equation 0.
    unsigned loneLetterDigits(int i, std::int64_t total, unsigned free) const {
        const std::size_t remainder = placeDigit(i, total);
        const auto factor = static_cast<std::size_t>(m_loneFactor[i]);
        return digitsSolving[factor][remainder] & free & m_digits[m_lone[i]];
    }

    // A depth-first search over the positions, its path kept in arrays rather than on the
    // call stack: most tries end after a few instructions, and a call costs as many again.
    void search(unsigned allowed) {
        if (!enter(0, 0, 0x3FFu, allowed)) {
            return;
        }
        int i = 0;
        while (true) {
            const unsigned rest = m_rest[i];
            if (rest == 0) {
                if (i == 0) {
                    return;
                }
                i = m_back[i];
                continue;
            }
            m_rest[i] = rest & (rest - 1);
            const int d = std::countr_zero(rest);
            const std::int64_t w = m_weight[i];
            const std::int64_t moved = w * d;
            const unsigned free = m_free[i] & ~(1u << d);
            m_digit[i] = d;
            if (m_nextLone[i] == NextLone::samePlace) {
                // The next letter, the lone one of this place, mostly has one digit that
                // clears it: tried here with this one, the pair checked against the bound
                // at once, rather than as a position of its own.
                const int lone = i + 1;
                const unsigned loneDigits = free & m_digits[lone] & m_row[i][m_step[i] * d];
                if (loneDigits == 0) {
                    continue;
                }
                if ((loneDigits & (loneDigits - 1)) != 0) {
                    if (enter(lone, m_total[i] + moved, free, loneDigits)) {
                        m_back[lone] = i;
                        i = lone;
                    } else if (m_found >= 2) {
                        return;
                    }
                    continue;
                }
                const int e = std::countr_zero(loneDigits);
                const std::int64_t pairMoved = moved + m_weight[lone] * e;
                if (m_least[i] + pairMoved > 0 || m_most[i] + pairMoved < 0) {
                    continue;
                }
                m_digit[lone] = e;
                if (lone + 1 == m_count) {
                    record(e); // the bound with no letters after is the sum itself: 0
                    if (m_found >= 2) {
                        return;
                    }
                    continue;
                }
                if (offer(lone, m_total[i] + pairMoved, free & ~(1u << e))) {
                    m_back[lone + 1] = i;
                    i = lone + 1;
                } else if (m_found >= 2) {
                    return;
                }
                continue;
            }
            // Digits come in rising order: once the total is out of reach on the side this
            // letter's weight pushes it to, no greater digit brings it back.
            if (m_least[i] + moved > 0) {
                if (w >= 0) {
                    m_rest[i] = 0;
                }
                continue;
            }
            if (m_most[i] + moved < 0) {
                if (w <= 0) {
                    m_rest[i] = 0;
                }
                continue;
            }
            if (offer(i, m_total[i] + moved, free)) {
                m_back[i + 1] = i;
                ++i;
            } else if (m_found >= 2) {
                return;
            }
        }
    }

    // Position i + 1 after letter i brought the total to `total` (within the bound), leaving
    // `free`, when letter i + 1 is not the lone letter of i's place: whether the search goes
    // on from it.
    bool offer(int i, std::int64_t total, unsigned free) {
        // The later letters could never make up a total that is not a multiple of their
        // power of ten. The lone letter's digits made it a multiple of the next power; only a
        // greater jump needs a check digit by digit.
        if (m_jump[i] &&
            !powerOfTenDivisors[static_cast<std::size_t>(m_zeros[i + 1])].divides(total)) {
            return false;
        }
        const unsigned next = m_nextLone[i] == NextLone::nextPlace
                                  ? loneLetterDigits(i + 1, total, free)
                                  : free & m_digits[i + 1];
        return next != 0 && enter(i + 1, total, free, next);
    }

    // Letters 0 .. i - 1 hold digits that bring the equation to `total` and leave `free`;
    // letter i may take the digits `allowed` (when it is the lone letter of the lowest place
    // left, only those that clear that place). Whether the search goes on from i.
    bool enter(int i, std::int64_t total, unsigned free, unsigned allowed) {
        ++m_nodes;
        if (i + 1 == m_count) {
            solveLast(total, allowed);
            return false;
        }
        if (m_lone[i] > i && loneLetterDigits(i, total, free) == 0) {
            return false; // the lone letter, later, has no digit left that fits
        }
        // The letters after this one move the total by at least lowest * positive + highest *
        // negative and at most the reverse, with lowest and highest the extreme free digits
        // (this letter's digit among them: a bound a little loose, but worked out once for
        // every digit of this letter rather than for each).
        const int lowest = std::countr_zero(free);
        const int highest = 31 - std::countl_zero(free);
        m_least[i] = total + m_afterPositive[i] * lowest + m_afterNegative[i] * highest;
        m_most[i] = total + m_afterPositive[i] * highest + m_afterNegative[i] * lowest;
        if (m_nextLone[i] == NextLone::samePlace) {
            // Of this letter's digits, only those that leave the next (lone) letter a free
            // digit to clear the place, that digit aside: with x the place digit so far, the
            // ones with x + step * digit among the place digits some free digit clears.
            const std::size_t place = placeDigit(i, total);
            m_row[i] = m_clearing[i] + place;
            const unsigned clearable = placesFitting[static_cast<std::size_t>(m_loneFactor[i + 1])]
                                                    [free & m_digits[i + 1]];
            const unsigned shifted = (clearable >> place | clearable << (10 - place)) & 0x3FFu;
            allowed &=
                stepsInto[static_cast<std::size_t>(m_step[i])][shifted] & ~m_selfClearing[i][place];
            if (allowed == 0) {
                return false;
            }
        }
        m_total[i] = total;
        m_free[i] = free;
        m_rest[i] = allowed;
        return true;
    }

    // The last letter takes the one digit that brings the total to 0, found by a
    // multiplication (a division would cost more than the rest of the step).
    void solveLast(std::int64_t total, unsigned allowed) {
        if (m_lastWeight == 0) {
            if (total == 0 && allowed != 0) {
                record(std::countr_zero(allowed));
                m_found += std::popcount(allowed) - 1;
            }
            return;
        }
        const double quotient = -static_cast<double>(total) * m_lastInverse;
        if (!(quotient > -0.5 && quotient < 9.5)) {
            return;
        }
        const auto d = static_cast<int>(std::lround(quotient));
        if (total + m_lastWeight * d == 0 && ((allowed >> d) & 1u) != 0) {
            record(d);
        }
    }

    void record(int lastDigit) {
        if (m_found++ == 0) {
            m_digit[m_count - 1] = lastDigit;
            for (int i = 0; i < m_count; ++i) {
                m_result.digit[m_letter[i]] = m_digit[i];
            }
        }
    }

    int m_count;
    std::array<int, maxLetters> m_letter{};          // equation letter at each search position
    std::array<std::int64_t, maxLetters> m_weight{}; // by falling magnitude
    // For each i, the one letter from i on (if only one, else -1) whose weight has the
    // fewest zeros: given the total so far, the lowest non-zero digit of the equation
    // depends on it alone.
    std::array<std::int8_t, maxLetters> m_lone{};
    std::array<std::int8_t, maxLetters> m_loneFactor{}; // that letter's weight's lowest digit
    std::array<unsigned, maxLetters> m_digits{};        // digits each may take: not 0 when leading
    std::array<std::int64_t, maxLetters + 1> m_positive{}; // sum of the positive weights from i
    std::array<std::int64_t, maxLetters + 1> m_negative{}; // sum of the negative weights from i
    // Those of the letters the search tries after position i (see findLoneChildren).
    std::array<std::int64_t, maxLetters> m_afterPositive{};
    std::array<std::int64_t, maxLetters> m_afterNegative{};
    // 10^zeros divides every weight from i on: the letters from i on change the total only
    // by multiples of it, so a total that is not one can never come to 0.
    std::array<std::int8_t, maxLetters + 1> m_zeros{};
    std::int64_t m_lastWeight = 0;
    double m_lastInverse = 0.0;
    std::array<bool, maxLetters> m_jump{}; // the zeros grow by more than one after i
    enum class NextLone : std::uint8_t { none, samePlace, nextPlace };
    std::array<NextLone, maxLetters> m_nextLone{}; // see findLoneChildren
    std::array<std::int8_t, maxLetters> m_step{};  // this letter's weight's digit at the place
    std::array<const std::uint16_t*, maxLetters> m_clearing{}; // the next letter's factor's row
    std::array<const std::uint16_t*, maxLetters> m_row{};      // from the place's digit on the path
    // By the place digit, this letter's digits the next letter would need too (see
    // findLoneChildren).
    std::array<const std::uint16_t*, maxLetters> m_selfClearing{};
    // At each search position, on the current path:
    std::array<int, maxLetters> m_digit{};
    std::array<std::int64_t, maxLetters> m_total{}; // of the letters before it
    std::array<unsigned, maxLetters> m_free{};      // digits the letters before it left
    std::array<unsigned, maxLetters> m_rest{};      // its digits not yet tried
    std::array<int, maxLetters> m_back{};           // the position it was entered from
    std::array<std::int64_t, maxLetters> m_least{}; // the total with the least the rest can add
    std::array<std::int64_t, maxLetters> m_most{};  // and with the most
    int m_found = 0;
    std::int64_t m_nodes = 0;
    QuickCount m_result;
};

} // namespace

QuickCount countUpToTwo(const LetterEquation& equation) {
    return QuickSearch(equation).run();
}

} // namespace veltrum
