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
PuzzleForm Puzzle::form() const {
    return m_body->form;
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

// Solutions in order with bounded memory. The digit search finds solutions in its own order,
// so the key space is cut into blocks by fixing the leading unknowns (in the order of
// solutions): a block whose solutions fit the buffer is searched once, sorted and handed out;
// a larger one is split by the digit of its next unknown. Blocks without solutions end at
// once, so the split costs little beyond the buffer's worth of repeated work per split. A
// block whose open unknowns the search decides in the order of solutions needs none of this:
// its solutions go out as found.
class OrderedStream {
public:
    OrderedStream(const Puzzle& puzzle, const BatchCallback& onBatch, const SearchOptions& options)
        : m_public(puzzle), m_puzzle(puzzle.body()), m_onBatch(onBatch), m_options(options),
          m_poller(options), m_search(m_puzzle),
          m_unknowns(static_cast<std::size_t>(puzzle.unknownCount())),
          m_bits(std::bit_width(static_cast<unsigned>(puzzle.rules().base - 1))),
          m_packed(m_unknowns * static_cast<std::size_t>(m_bits) <= 64),
          m_capacity(options.limit > 0 ? static_cast<std::size_t>(std::clamp<std::int64_t>(
                                             options.limit * 4, smallestCapacity, blockCapacity))
                                       : blockCapacity) {
        m_out.resize(batchCapacity * m_unknowns);
    }

    StreamResult run() {
        if (block(0, 1)) {
            m_poller.finish(m_result.delivered);
        }
        return m_result;
    }

private:
    static constexpr std::size_t blockCapacity = 1 << 16;
    // A listing of the first few fills a smaller buffer: a block too large for it is split
    // sooner, and the few smallest come out without sorting a full buffer first.
    static constexpr std::size_t smallestCapacity = 1 << 10;
    static constexpr std::size_t batchCapacity = 1 << 10;

    // False once the whole stream has to stop.
    bool block(double start, double width) {
        double reached = 0; // the search's own rough fraction of the block done
        const detail::PollHook poll = [&](double inner) {
            reached = inner;
            return m_poller.poll(start + width * inner, m_result.delivered);
        };
        if (m_search.findsInOrder(m_prefix.size())) {
            const detail::FoundHook found = [&](std::span<const std::uint8_t> rows,
                                                std::size_t count) {
                return deliver(rows.data(), count);
            };
            std::size_t batch = batchCapacity;
            if (m_options.limit > 0) {
                batch = static_cast<std::size_t>(std::min<std::int64_t>(
                    static_cast<std::int64_t>(batch), m_options.limit - m_result.delivered));
            }
            return m_search.run(m_prefix, found, poll, batch) || noteCancel();
        }
        m_keys.clear();
        m_flat.clear();
        m_count = 0;
        bool overflow = false;
        const detail::FoundHook found = [&](std::span<const std::uint8_t> rows, std::size_t count) {
            if (m_count + count > m_capacity) {
                overflow = true;
                return false;
            }
            store(rows.data(), count);
            return true;
        };
        if (!m_search.run(m_prefix, found, poll, batchCapacity) && !overflow) {
            return noteCancel();
        }
        if (overflow) {
            return split(start, width, splitLevels(reached));
        }
        return emitBlock();
    }

    // The search stopped: by a hook of ours that said why, or by the cancel flag.
    bool noteCancel() {
        if (!m_result.stoppedEarly && !m_result.limitReached) {
            m_result.cancelled = true;
        }
        return false;
    }

    // How many more leading unknowns to fix so that each part is likely to fit the buffer,
    // from how far the search had come when the buffer filled. Every split level costs one
    // more buffer's worth of repeated search, so a block that is clearly huge is cut into
    // small enough parts at once. A wrong guess costs time only: a part that still overflows
    // is split again.
    int splitLevels(double reached) const {
        constexpr double least = 1e-6;
        double expected = static_cast<double>(m_capacity) / std::max(reached, least);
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
            if (expected <= static_cast<double>(m_capacity)) {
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

    void store(const std::uint8_t* rows, std::size_t count) {
        if (m_packed) {
            for (std::size_t i = 0; i < count; ++i, rows += m_unknowns) {
                std::uint64_t key = 0;
                for (std::size_t u = 0; u < m_unknowns; ++u) {
                    key = (key << m_bits) | rows[u];
                }
                m_keys.push_back(key);
            }
        } else {
            m_flat.insert(m_flat.end(), rows, rows + count * m_unknowns);
        }
        m_count += count;
    }

    bool emitBlock() {
        std::size_t pending = 0; // rows of m_out filled
        const auto row = [&] { return m_out.data() + pending * m_unknowns; };
        const auto next = [&] {
            if (++pending < batchCapacity) {
                return true;
            }
            pending = 0;
            return deliver(m_out.data(), batchCapacity);
        };
        if (m_packed) {
            sortKeys();
            const std::uint64_t mask = (std::uint64_t{1} << m_bits) - 1;
            for (std::uint64_t key : m_keys) {
                std::uint8_t* digits = row();
                for (std::size_t u = m_unknowns; u-- > 0;) {
                    digits[u] = static_cast<std::uint8_t>(key & mask);
                    key >>= m_bits;
                }
                if (!next()) {
                    return false;
                }
            }
            return pending == 0 || deliver(m_out.data(), pending);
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
            std::copy(flat + index * n, flat + index * n + n, row());
            if (!next()) {
                return false;
            }
        }
        return pending == 0 || deliver(m_out.data(), pending);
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

    // Hands `count` rows in the order of solutions to the callback, no further than the limit.
    bool deliver(const std::uint8_t* rows, std::size_t count) {
        if (m_options.limit > 0) {
            count = static_cast<std::size_t>(std::min<std::int64_t>(
                static_cast<std::int64_t>(count), m_options.limit - m_result.delivered));
        }
        const SolutionBatch batch{m_public, std::span<const std::uint8_t>(rows, count * m_unknowns),
                                  count, m_unknowns, m_result.delivered + 1};
        const bool more = m_onBatch(batch);
        m_result.delivered += static_cast<std::int64_t>(count);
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
    const BatchCallback& m_onBatch;
    const SearchOptions& m_options;
    Poller m_poller;
    DigitSearch m_search;
    std::size_t m_unknowns;
    int m_bits;             // bits of one digit in a packed key
    bool m_packed;          // every assignment fits one 64-bit key, leading unknown highest
    std::size_t m_capacity; // solutions a block may have before it is split
    std::vector<std::uint8_t> m_prefix;   // digits of the leading unknowns of this block
    std::vector<std::uint64_t> m_keys;    // the block's solutions, packed
    std::vector<std::uint64_t> m_scratch; // the other half of the radix sort
    std::vector<std::uint8_t> m_flat;     // or a digit per unknown each
    std::size_t m_count = 0;              // solutions in the block
    std::vector<std::uint8_t> m_out;      // a batch of sorted solutions on its way out
    StreamResult m_result;
};

} // namespace

StreamResult forEachSolutionBatch(const Puzzle& puzzle, const BatchCallback& onBatch,
                                  const SearchOptions& options) {
    return OrderedStream(puzzle, onBatch, options).run();
}

StreamResult forEachSolution(const Puzzle& puzzle, const SolutionCallback& onSolution,
                             const SearchOptions& options) {
    std::int64_t handed = 0;
    StreamResult result = forEachSolutionBatch(
        puzzle,
        [&](const SolutionBatch& batch) {
            for (std::size_t i = 0; i < batch.size; ++i) {
                ++handed;
                if (!onSolution({puzzle, batch[i], handed})) {
                    return false;
                }
            }
            return true;
        },
        options);
    // A callback that stops mid-batch has not seen the rest of it.
    result.delivered = handed;
    return result;
}

CountResult countSolutions(const Puzzle& puzzle, std::int64_t limit, const SearchOptions& options) {
    CountResult result;
    Poller poller(options);
    DigitSearch search(puzzle.body());
    const detail::FoundHook found = [&](std::span<const std::uint8_t>, std::size_t count) {
        result.count += static_cast<std::int64_t>(count);
        result.limitReached = limit > 0 && result.count >= limit;
        if (result.limitReached) {
            result.count = limit;
        }
        return !result.limitReached;
    };
    const detail::PollHook poll = [&](double fraction) {
        return poller.poll(fraction, result.count);
    };
    // A batch as large as a usual limit (2, or the live verdict's 10,000), so that the search
    // stops as soon as the limit is reached.
    constexpr std::int64_t plainBatch = 1 << 10;
    constexpr std::int64_t largestBatch = 1 << 16;
    const std::int64_t batch = limit > 0 ? std::min(limit, largestBatch) : plainBatch;
    if (search.run({}, found, poll, static_cast<std::size_t>(batch))) {
        poller.finish(result.count);
    } else {
        result.cancelled = !result.limitReached;
    }
    result.nodesVisited = static_cast<std::int64_t>(search.nodes());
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
