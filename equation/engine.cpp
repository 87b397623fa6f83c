// The front door: puzzle accessors, the ordered stream of solutions, count and solve.
#include "engine.h"

#include "digitsearch.h"
#include "equationtext.h"
#include "puzzlemodel.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <numeric>

namespace veltrum::equation {

std::string ParseError::text() const {
    if (line <= 0) {
        return message;
    }
    return std::to_string(line) + std::string(equation::text::lineSuffix) + std::to_string(column) +
           std::string(equation::text::columnSuffix) + message;
}

int Puzzle::symbolCount() const {
    return m_body->symbolCount;
}
int Puzzle::hiddenCount() const {
    return m_body->hiddenCount;
}
const std::string& Puzzle::symbolText(int symbol) const {
    return m_body->symbolTexts.at(static_cast<std::size_t>(symbol));
}
std::string Puzzle::hiddenName(int hidden) const {
    return std::string(text::hiddenDigit) + std::to_string(hidden + 1);
}
std::string Puzzle::unknownName(int unknown) const {
    return unknown < symbolCount() ? symbolText(unknown) : hiddenName(unknown - symbolCount());
}
bool Puzzle::isLayout() const {
    return m_body->layout;
}
const Rules& Puzzle::rules() const {
    return m_body->rules;
}

namespace {

using detail::CompiledPuzzle;
using detail::DigitSearch;

// Polls the cancel flag and passes on progress, at most every 50 ms.
class Poller {
public:
    explicit Poller(const SearchOptions& options) : m_options(options) {}

    bool poll(double fraction, std::int64_t solutions) {
        if (m_options.cancel != nullptr && m_options.cancel->load(std::memory_order_relaxed)) {
            m_cancelled = true;
            return false;
        }
        if (m_options.progress) {
            const auto now = std::chrono::steady_clock::now();
            if (now - m_last >= std::chrono::milliseconds(50)) {
                m_last = now;
                m_fraction = std::max(m_fraction, std::clamp(fraction, 0.0, 1.0));
                m_options.progress({m_fraction, solutions});
            }
        }
        return true;
    }
    bool cancelled() const { return m_cancelled; }
    void finish(std::int64_t solutions) {
        if (m_options.progress && !m_cancelled) {
            m_options.progress({1.0, solutions});
        }
    }

private:
    const SearchOptions& m_options;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_fraction = 0;
    bool m_cancelled = false;
};

// Solutions in order with bounded memory. The column search finds solutions in its own order,
// so the key space is cut into blocks by fixing the leading unknowns (in the order of
// solutions): a block whose solutions fit the buffer is searched once, sorted and handed out;
// a larger one is split by the digit of its next unknown. Blocks without solutions end at
// once, so the split costs little beyond the buffer's worth of repeated work per split.
class OrderedStream {
public:
    OrderedStream(const Puzzle& puzzle, const SolutionCallback& onSolution,
                  const SearchOptions& options)
        : m_public(puzzle), m_puzzle(puzzle.body()), m_onSolution(onSolution), m_options(options),
          m_poller(options), m_search(m_puzzle),
          m_unknowns(static_cast<std::size_t>(puzzle.unknownCount())),
          m_bits(std::bit_width(static_cast<unsigned>(puzzle.rules().base - 1))),
          m_packed(m_unknowns * static_cast<std::size_t>(m_bits) <= 64) {
        m_assignment.resize(m_unknowns);
    }

    StreamResult run() {
        if (block(0, 1)) {
            m_poller.finish(m_result.delivered);
        }
        return m_result;
    }

private:
    static constexpr std::size_t blockCapacity = 1 << 16;

    // False once the whole stream has to stop.
    bool block(double start, double width) {
        m_keys.clear();
        m_flat.clear();
        m_count = 0;
        bool overflow = false;
        const detail::FoundHook found = [&](std::span<const int> digits) {
            if (m_count == blockCapacity) {
                overflow = true;
                return false;
            }
            store(digits);
            return true;
        };
        double reached = 0; // the search's own rough fraction of the block done
        const detail::PollHook poll = [&](double inner) {
            reached = inner;
            return m_poller.poll(start + width * inner, m_result.delivered);
        };
        if (!m_search.run(m_prefix, found, poll) && !overflow) {
            m_result.cancelled = true;
            return false;
        }
        if (overflow) {
            return split(start, width, splitLevels(reached));
        }
        return emitBlock();
    }

    // How many more leading unknowns to fix so that each part is likely to fit the buffer,
    // from how far the search had come when the buffer filled. Every split level costs one
    // more buffer's worth of repeated search, so a block that is clearly huge is cut into
    // small enough parts at once. A wrong guess costs time only: a part that still overflows
    // is split again.
    int splitLevels(double reached) const {
        constexpr double least = 1e-6;
        double expected = static_cast<double>(blockCapacity) / std::max(reached, least);
        // symbols of the prefix: each takes one digit from the symbols after it
        int symbols = static_cast<int>(
            std::min(m_prefix.size(), static_cast<std::size_t>(m_puzzle.symbolCount)));
        int levels = 0;
        constexpr int mostLevels = 3;
        for (std::size_t u = m_prefix.size(); u < m_unknowns && levels < mostLevels; ++u) {
            const bool symbol = u < static_cast<std::size_t>(m_puzzle.symbolCount);
            const int choices = m_puzzle.rules.base - m_puzzle.minDigit[u] - (symbol ? symbols : 0);
            expected /= std::max(choices, 1);
            symbols += symbol ? 1 : 0;
            ++levels;
            if (expected <= static_cast<double>(blockCapacity)) {
                break;
            }
        }
        return std::max(levels, 1);
    }

    // Fixes the next `levels` unknowns to each of their digits in turn, a block for each.
    bool split(double start, double width, int levels) {
        const std::size_t u = m_prefix.size();
        const bool symbol = u < static_cast<std::size_t>(m_puzzle.symbolCount);
        std::uint64_t used = 0;
        for (std::size_t i = 0; i < std::min(u, static_cast<std::size_t>(m_puzzle.symbolCount));
             ++i) {
            used |= 1ULL << m_prefix[i];
        }
        std::vector<std::uint8_t> digits;
        for (int d = m_puzzle.minDigit[u]; d < m_puzzle.rules.base; ++d) {
            if (!symbol || ((used >> d) & 1) == 0) {
                digits.push_back(static_cast<std::uint8_t>(d));
            }
        }
        const double part = width / static_cast<double>(digits.size());
        for (std::size_t i = 0; i < digits.size(); ++i) {
            m_prefix.push_back(digits[i]);
            const double at = start + part * static_cast<double>(i);
            const bool go = levels > 1 && m_prefix.size() < m_unknowns ? split(at, part, levels - 1)
                                                                       : block(at, part);
            m_prefix.pop_back();
            if (!go) {
                return false;
            }
        }
        return true;
    }

    void store(std::span<const int> digits) {
        if (m_packed) {
            std::uint64_t key = 0;
            for (std::size_t u = 0; u < m_unknowns; ++u) {
                key = (key << m_bits) | static_cast<std::uint64_t>(digits[u]);
            }
            m_keys.push_back(key);
        } else {
            for (std::size_t u = 0; u < m_unknowns; ++u) {
                m_flat.push_back(static_cast<std::uint8_t>(digits[u]));
            }
        }
        ++m_count;
    }

    bool emitBlock() {
        if (m_packed) {
            sortKeys();
            for (std::uint64_t key : m_keys) {
                for (std::size_t u = m_unknowns; u-- > 0;) {
                    m_assignment[u] = static_cast<std::uint8_t>(key & ((1U << m_bits) - 1));
                    key >>= m_bits;
                }
                if (!emit()) {
                    return false;
                }
            }
            return true;
        }
        std::vector<std::size_t> order(m_count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        const std::uint8_t* flat = m_flat.data();
        const std::size_t n = m_unknowns;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::lexicographical_compare(flat + a * n, flat + a * n + n, flat + b * n,
                                                flat + b * n + n);
        });
        for (std::size_t index : order) {
            std::copy(flat + index * n, flat + index * n + n, m_assignment.begin());
            if (!emit()) {
                return false;
            }
        }
        return true;
    }

    // Least significant digit first, a byte at a time over the bits keys use: linear in the
    // block, where a comparison sort would cost a good part of the whole search.
    void sortKeys() {
        // The block's leading unknowns are fixed: their bits are the same in every key.
        const std::size_t bits = (m_unknowns - m_prefix.size()) * static_cast<std::size_t>(m_bits);
        m_scratch.resize(m_keys.size());
        for (std::size_t shift = 0; shift < bits; shift += 8) {
            std::size_t counts[257] = {};
            for (const std::uint64_t key : m_keys) {
                ++counts[((key >> shift) & 0xFF) + 1];
            }
            for (std::size_t i = 1; i < 257; ++i) {
                counts[i] += counts[i - 1];
            }
            for (const std::uint64_t key : m_keys) {
                m_scratch[counts[(key >> shift) & 0xFF]++] = key;
            }
            m_keys.swap(m_scratch);
        }
    }

    bool emit() {
        const FoundSolution found{m_public, m_assignment, m_result.delivered + 1};
        const bool more = m_onSolution(found);
        ++m_result.delivered;
        if (!more) {
            m_result.stoppedEarly = true;
            return false;
        }
        if (m_options.limit > 0 && m_result.delivered >= m_options.limit) {
            m_result.limitReached = true;
            return false;
        }
        if (m_options.cancel != nullptr && m_options.cancel->load(std::memory_order_relaxed)) {
            m_result.cancelled = true;
            return false;
        }
        return true;
    }

    const Puzzle& m_public;
    const CompiledPuzzle& m_puzzle;
    const SolutionCallback& m_onSolution;
    const SearchOptions& m_options;
    Poller m_poller;
    DigitSearch m_search;
    std::size_t m_unknowns;
    int m_bits;    // bits of one digit in a packed key
    bool m_packed; // every assignment fits one 64-bit key, leading unknown highest
    std::vector<std::uint8_t> m_prefix;   // digits of the leading unknowns of this block
    std::vector<std::uint64_t> m_keys;    // the block's solutions, packed
    std::vector<std::uint64_t> m_scratch; // the other half of the radix sort
    std::vector<std::uint8_t> m_flat;     // or a digit per unknown each
    std::size_t m_count = 0;              // solutions in the block
    Assignment m_assignment;
    StreamResult m_result;
};

} // namespace

StreamResult forEachSolution(const Puzzle& puzzle, const SolutionCallback& onSolution,
                             const SearchOptions& options) {
    return OrderedStream(puzzle, onSolution, options).run();
}

CountResult countSolutions(const Puzzle& puzzle, std::int64_t limit, const SearchOptions& options) {
    CountResult result;
    Poller poller(options);
    DigitSearch search(puzzle.body());
    const detail::FoundHook found = [&](std::span<const int>) {
        ++result.count;
        result.limitReached = limit > 0 && result.count >= limit;
        return !result.limitReached;
    };
    const detail::PollHook poll = [&](double fraction) {
        return poller.poll(fraction, result.count);
    };
    if (search.run({}, found, poll)) {
        poller.finish(result.count);
    } else {
        result.cancelled = !result.limitReached;
    }
    return result;
}

SolveResult solvePuzzle(std::span<const std::string> lines, const Rules& rules,
                        const SearchOptions& options) {
    SolveResult result;
    ParseResult parsed = parsePuzzle(lines, rules);
    if (parsed.error) {
        result.error = std::move(parsed.error);
        return result;
    }
    result.puzzle = std::move(parsed.puzzle);
    const StreamResult stream = forEachSolution(
        *result.puzzle,
        [&](const FoundSolution& found) {
            result.solutions.emplace_back(found.digits.begin(), found.digits.end());
            return true;
        },
        options);
    result.limitReached = stream.limitReached;
    result.cancelled = stream.cancelled;
    return result;
}

} // namespace veltrum::equation
