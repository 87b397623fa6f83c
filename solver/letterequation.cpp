#include "letterequation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace veltrum {
namespace {

class QuickSearch {
public:
    explicit QuickSearch(const LetterEquation& equation) : m_count(equation.letterCount) {
        std::array<int, maxLetters> order{};
        for (int i = 0; i < m_count; ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.begin() + m_count, [&](int a, int b) {
            return std::llabs(equation.weight[a]) > std::llabs(equation.weight[b]);
        });
        for (int i = 0; i < m_count; ++i) {
            m_weight[i] = equation.weight[order[i]];
            m_leading[i] = equation.leading[order[i]];
        }
        m_positive[m_count] = 0;
        m_negative[m_count] = 0;
        for (int i = m_count - 1; i >= 0; --i) {
            m_positive[i] = m_positive[i + 1] + std::max<std::int64_t>(m_weight[i], 0);
            m_negative[i] = m_negative[i + 1] + std::min<std::int64_t>(m_weight[i], 0);
        }
    }

    QuickCount run() {
        if (m_count == 0) {
            return {1, 0};
        }
        visit(0, 0);
        return {std::min(m_found, 2), m_nodes};
    }

private:
    void visit(int i, std::int64_t total) {
        ++m_nodes;
        const std::int64_t w = m_weight[i];
        const unsigned allowed = m_free & (m_leading[i] ? ~1u : ~0u);
        if (i + 1 == m_count) {
            // The last letter is solved from the total rather than tried.
            if (w == 0) {
                m_found += total == 0 ? std::popcount(allowed) : 0;
                return;
            }
            if (total % w != 0) {
                return;
            }
            const std::int64_t d = -total / w;
            if (d >= 0 && d <= 9 && ((allowed >> d) & 1u) != 0) {
                ++m_found;
            }
            return;
        }
        // The open letters move the total by at least lowest * positive + highest * negative
        // and at most the reverse, with lowest and highest the extreme free digits.
        const int lowest = std::countr_zero(m_free);
        const int highest = 31 - std::countl_zero(m_free);
        if (total + m_positive[i] * lowest + m_negative[i] * highest > 0 ||
            total + m_positive[i] * highest + m_negative[i] * lowest < 0) {
            return;
        }
        for (unsigned rest = allowed; rest != 0 && m_found < 2; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            m_free &= ~(1u << d);
            visit(i + 1, total + w * d);
            m_free |= 1u << d;
        }
    }

    int m_count;
    std::array<std::int64_t, maxLetters> m_weight{}; // by falling magnitude
    std::array<bool, maxLetters> m_leading{};
    std::array<std::int64_t, maxLetters + 1> m_positive{}; // sum of the positive weights from i
    std::array<std::int64_t, maxLetters + 1> m_negative{}; // sum of the negative weights from i
    unsigned m_free = 0x3FF;                               // digits no letter holds
    int m_found = 0;
    std::int64_t m_nodes = 0;
};

} // namespace

QuickCount countUpToTwo(const LetterEquation& equation) {
    return QuickSearch(equation).run();
}

} // namespace veltrum
