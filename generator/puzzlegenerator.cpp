#include "puzzlegenerator.h"

#include "letterequation.h"
#include "pairadditioncount.h"
#include "solver/engine.h"
#include "solver/solutionlist.h"
#include "text/cp932chars.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace veltrum {
namespace {

enum class SymbolKind { Latin, Kana, Kanji, Other };

// The kind of one double-byte character after the reader's width normalisation.
SymbolKind symbolKind(unsigned code) {
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A)) {
        return SymbolKind::Latin;
    }
    if ((code >= 0x829F && code <= 0x82F1) ||
        (code >= 0x8340 && code <= 0x8396 && code != 0x837F) ||
        code == 0x815B) { // hiragana, katakana, the long vowel mark
        return SymbolKind::Kana;
    }
    const unsigned lead = code >> 8;
    const bool kanjiRow = (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) ||
                          lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC);
    if ((kanjiRow && code >= 0x889F) || code == 0x8158) { // kanji, the repeat mark
        return SymbolKind::Kanji;
    }
    return SymbolKind::Other;
}

// The long vowel mark and the repeat mark: marks that a word may hold, but not alone.
bool isMark(unsigned code) {
    return code == 0x815B || code == 0x8158;
}

bool allowedKind(SymbolKind kind, const SymbolSet& symbols) {
    switch (kind) {
    case SymbolKind::Latin:
        return symbols.latin;
    case SymbolKind::Kana:
        return symbols.kana;
    case SymbolKind::Kanji:
        return symbols.kanji;
    case SymbolKind::Other:
        break;
    }
    return false;
}

// The letters of a word as the reader sees them (two-byte codes, leading character first),
// or nothing when the word may not take part under the options.
std::optional<std::vector<unsigned>> wordLetters(std::string_view word,
                                                 const GeneratorOptions& options) {
    if (word.empty() || word.size() > static_cast<std::size_t>(maxLineBytes)) {
        return std::nullopt;
    }
    const std::string normalised = narrowDigits(widenAscii(word));
    std::vector<unsigned> letters;
    for (std::size_t i = 0; i < normalised.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(normalised[i]);
        if (!isLeadByte(lead) || i + 1 == normalised.size()) {
            return std::nullopt; // a digit, a blank or a byte no word may hold
        }
        const unsigned code = lead << 8 | static_cast<unsigned char>(normalised[i + 1]);
        if (!allowedKind(symbolKind(code), options.symbols)) {
            return std::nullopt;
        }
        letters.push_back(code);
    }
    const int chars = static_cast<int>(letters.size());
    if (chars < options.minWordChars || chars > options.maxWordChars) {
        return std::nullopt;
    }
    if (!options.markOnlyWords && std::all_of(letters.begin(), letters.end(), isMark)) {
        return std::nullopt;
    }
    std::vector<unsigned> distinct = letters;
    std::sort(distinct.begin(), distinct.end());
    if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() > maxLetters) {
        return std::nullopt;
    }
    return letters;
}

// A portable shuffle: the same seed gives the same order with every standard library.
template <typename T> void shuffleWithSeed(std::vector<T>& items, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::uint64_t bound = i;
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    std::numeric_limits<std::uint64_t>::max() % bound;
        std::uint64_t draw;
        do {
            draw = random();
        } while (draw >= limit);
        std::swap(items[i - 1], items[static_cast<std::size_t>(draw % bound)]);
    }
}

struct UsableWord {
    std::string text;
    std::vector<unsigned> letters;
};

std::vector<UsableWord> prepareWords(std::span<const std::string> words,
                                     const GeneratorOptions& options) {
    std::vector<UsableWord> usable;
    std::unordered_set<std::string> seen;
    for (const std::string& word : words) {
        auto letters = wordLetters(word, options);
        if (!letters) {
            continue;
        }
        std::string key;
        for (unsigned code : *letters) {
            key.push_back(static_cast<char>(code >> 8));
            key.push_back(static_cast<char>(code & 0xFF));
        }
        if (seen.insert(std::move(key)).second) {
            usable.push_back({word, std::move(*letters)});
        }
    }
    if (options.seed) {
        shuffleWithSeed(usable, *options.seed);
    }
    return usable;
}

// halfPowersOfTen[q] = 10^q / 2, for q from 1.
constexpr std::array<std::int64_t, maxEquationPlaces + 1> halfPowersOfTen = [] {
    std::array<std::int64_t, maxEquationPlaces + 1> table{};
    std::int64_t half = 5;
    for (std::size_t q = 1; q < table.size(); ++q) {
        table[q] = half;
        half *= 10;
    }
    return table;
}();

// A word compiled for the search. Its letters are numbered over the whole run; a candidate puzzle
// that does not fit those numbers into 64 bits, one a letter, works on a copy numbered by the
// candidate's own letters (Generator::renumber), so that the counts see one numbering.
struct CompiledWord {
    int chars = 0;
    int lead = 0;           // letter number of the leading character
    std::uint64_t mask = 0; // bit (letter % 64) for each letter
    std::array<int, maxLetters> letter{};
    std::array<std::int64_t, maxLetters> weight{}; // sum of 10^place over the letter's places
    int letterCount = 0;
    // Each character's entry in `letter`, leading character first.
    std::array<std::int8_t, maxLineBytes> charLetter{};
    // Each character's letter as its mask bit, leading character first: the column count's
    // letter numbers.
    std::array<std::int8_t, maxLineBytes> charBit{};
};

// The letters of a partial puzzle: at most maxLetters of them.
struct LetterUnion {
    std::uint64_t mask = 0;
    // The run letter numbers in the order they joined, kept only when a mask bit may stand for
    // more than one letter (a mask with a bit a letter says all).
    std::array<int, maxLetters> letter{};
    int count = 0;

    // Adds the word's letters; false when that makes more than maxLetters.
    bool add(const CompiledWord& word, bool masksExact) {
        const std::uint64_t joined = mask | word.mask;
        if (std::popcount(joined) > maxLetters) {
            return false; // each bit stands for at least one letter
        }
        mask = joined;
        if (masksExact) {
            return true;
        }
        for (int i = 0; i < word.letterCount; ++i) {
            const int l = word.letter[i];
            if (std::find(letter.begin(), letter.begin() + count, l) != letter.begin() + count) {
                continue;
            }
            if (count == maxLetters) {
                return false;
            }
            letter[count++] = l;
        }
        return true;
    }

    // The place of a run letter number among the letters, which it must be one of.
    int placeOf(int l) const {
        return static_cast<int>(std::find(letter.begin(), letter.begin() + count, l) -
                                letter.begin());
    }
};

// One candidate puzzle as the counts see it: its words with every letter a bit below 64, one
// bit a letter.
struct Candidate {
    std::array<const CompiledWord*, maxAddends + 1> word; // the addends, then the sum
    int addends = 0;
    std::uint64_t letters = 0; // the bits of its letters

    const CompiledWord& sum() const { return *word[static_cast<std::size_t>(addends)]; }
};

class Generator {
public:
    Generator(std::vector<UsableWord> words, const GeneratorOptions& options,
              const PuzzleCallback& onPuzzle)
        : m_words(std::move(words)), m_options(options), m_onPuzzle(onPuzzle) {
        compile();
    }

    GeneratorResult run() {
        m_result.usableWords = static_cast<std::int64_t>(m_words.size());
        const auto n = static_cast<std::int64_t>(m_words.size());
        m_totalPairs = std::max<std::int64_t>(1, n * (n - 1) / 2);
        std::vector<int> chosen;
        chooseAddends(chosen, 0, LetterUnion{});
        if (m_options.onProgress && !m_stop) {
            m_options.onProgress(1.0);
        }
        return m_result;
    }

private:
    void compile() {
        std::unordered_map<unsigned, int> number;
        for (const UsableWord& word : m_words) {
            CompiledWord compiled;
            compiled.chars = static_cast<int>(word.letters.size());
            std::int64_t place = 1;
            const bool fits = compiled.chars <= maxEquationPlaces;
            for (int c = compiled.chars - 1; c >= 0; --c) {
                const int l = number.try_emplace(word.letters[c], static_cast<int>(number.size()))
                                  .first->second;
                int i = 0;
                while (i < compiled.letterCount && compiled.letter[i] != l) {
                    ++i;
                }
                if (i == compiled.letterCount) {
                    compiled.letter[compiled.letterCount++] = l;
                }
                compiled.charLetter[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(i);
                compiled.charBit[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(l & 63);
                if (fits) {
                    compiled.weight[i] += place;
                    place *= 10;
                }
                compiled.mask |= std::uint64_t{1} << (l & 63);
                if (c == 0) {
                    compiled.lead = l;
                }
            }
            m_compiled.push_back(compiled);
            const auto chars = static_cast<std::size_t>(compiled.chars);
            if (m_byLength.size() <= chars) {
                m_byLength.resize(chars + 1);
            }
            m_byLength[chars].push_back(static_cast<int>(m_compiled.size()) - 1);
        }
        m_masksByLength.resize(m_byLength.size());
        for (std::size_t length = 0; length < m_byLength.size(); ++length) {
            for (int w : m_byLength[length]) {
                m_masksByLength[length].push_back(m_compiled[static_cast<std::size_t>(w)].mask);
            }
        }
        m_masksExact = number.size() <= 64;
    }

    bool stopRequested() {
        if (!m_stop && m_options.cancel && m_options.cancel->load(std::memory_order_relaxed)) {
            m_result.cancelled = true;
            m_stop = true;
        }
        return m_stop;
    }

    // Picks the addends as a combination of increasing word positions, so that the same set
    // of addends is never met twice in another order.
    void chooseAddends(std::vector<int>& chosen, int from, const LetterUnion& letters) {
        const int n = static_cast<int>(m_words.size());
        const int depth = static_cast<int>(chosen.size());
        for (int i = from; i < n && !stopRequested(); ++i) {
            if (depth == 1) {
                // Every pair of first two addends has its number; a shard takes its share.
                const std::int64_t pair = m_pairNumber++;
                if ((pair & 1023) == 0 && m_options.onProgress) {
                    m_options.onProgress(static_cast<double>(pair) /
                                         static_cast<double>(m_totalPairs));
                }
                if (pair % m_options.shardCount != m_options.shardIndex - 1) {
                    continue;
                }
            }
            LetterUnion joined = letters;
            if (!joined.add(m_compiled[i], m_masksExact)) {
                continue;
            }
            chosen.push_back(i);
            if (depth + 1 == m_options.addends) {
                trySums(chosen, joined);
            } else {
                chooseAddends(chosen, i + 1, joined);
            }
            chosen.pop_back();
        }
    }

    void trySums(const std::vector<int>& addends, const LetterUnion& letters) {
        int longest = 0;
        for (int a : addends) {
            longest = std::max(longest, m_compiled[a].chars);
        }
        // The sum is at least as long as the longest addend and, with fewer than ten addends,
        // at most one character longer (two with ten or more).
        const int longestSum = longest + (m_options.addends >= 10 ? 2 : 1);
        const bool unequalPair =
            addends.size() == 2 && m_compiled[addends[0]].chars != m_compiled[addends[1]].chars;
        const int longer =
            unequalPair && m_compiled[addends[1]].chars == longest ? addends[1] : addends[0];
        const int shorter = longer == addends[0] ? addends[1] : addends[0];
        Candidate candidate;
        candidate.addends = static_cast<int>(addends.size());
        for (std::size_t k = 0; k < addends.size(); ++k) {
            const CompiledWord& word = m_compiled[static_cast<std::size_t>(addends[k])];
            candidate.word[k] = m_masksExact ? &word : &renumber(word, letters, m_renumbered[k]);
        }
        for (int length = longest; length <= longestSum; ++length) {
            if (static_cast<std::size_t>(length) >= m_byLength.size() || m_stop) {
                break;
            }
            const std::vector<int>& sums = m_byLength[static_cast<std::size_t>(length)];
            const std::vector<std::uint64_t>& masks =
                m_masksByLength[static_cast<std::size_t>(length)];
            // Most sums bring too many letters; their masks alone tell, far more cheaply than
            // a union of letters would (each bit stands for at least one letter).
            std::size_t j = 0;
            while (!m_stop && (j = nextFitting(masks, j, letters.mask)) < masks.size()) {
                const int s = sums[j++];
                if (std::find(addends.begin(), addends.end(), s) != addends.end()) {
                    continue;
                }
                if (unequalPair && length > longest && !carriesOutOfTheTop(longer, shorter, s)) {
                    continue;
                }
                if (unequalPair && length == longest && !followsTheLonger(longer, shorter, s)) {
                    continue;
                }
                trySum(addends, s, letters, candidate);
            }
        }
    }

    // The first position from `from` on whose sum mask, joined to `held`, has at most
    // maxLetters bits, or masks.size().
    static std::size_t nextFitting(const std::vector<std::uint64_t>& masks, std::size_t from,
                                   std::uint64_t held) {
        while (from < masks.size() && bitCount(held | masks[from]) > maxLetters) {
            ++from;
        }
        return from;
    }

    // std::popcount without the processor's instruction (not in the baseline x86-64) is a
    // library call; this stays inline.
    static int bitCount(std::uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
    }

    void trySum(const std::vector<int>& addends, int s, const LetterUnion& letters,
                Candidate& candidate) {
        const CompiledWord& sum = m_compiled[static_cast<std::size_t>(s)];
        const auto last = static_cast<std::size_t>(candidate.addends);
        if (m_masksExact) {
            candidate.word[last] = &sum;
            candidate.letters = letters.mask | sum.mask;
        } else {
            LetterUnion all = letters;
            if (!all.add(sum, false)) {
                return;
            }
            candidate.word[last] = &renumber(sum, all, m_renumbered[last]);
            candidate.letters = (std::uint64_t{1} << all.count) - 1;
        }
        countCandidate(addends, s, candidate);
    }

    // A copy of a word with each letter numbered by its place among `letters` (which hold all
    // of its letters): at most maxLetters numbers, so a bit each.
    static const CompiledWord& renumber(const CompiledWord& word, const LetterUnion& letters,
                                        CompiledWord& copy) {
        copy = word;
        copy.mask = 0;
        for (int i = 0; i < word.letterCount; ++i) {
            const int place = letters.placeOf(word.letter[static_cast<std::size_t>(i)]);
            copy.letter[static_cast<std::size_t>(i)] = place;
            copy.mask |= std::uint64_t{1} << place;
        }
        copy.lead = letters.placeOf(word.lead);
        for (int c = 0; c < word.chars; ++c) {
            copy.charBit[static_cast<std::size_t>(c)] =
                static_cast<std::int8_t>(copy.letter[static_cast<std::size_t>(
                    word.charLetter[static_cast<std::size_t>(c)])]);
        }
        return copy;
    }

    // The tests and counts of a candidate whose letters fit the limit, cheapest first; the
    // engine has the last word on one that the quick count finds unique.
    void countCandidate(const std::vector<int>& addends, int s, const Candidate& candidate) {
        QuickCount quick;
        if (candidate.sum().chars <= maxEquationPlaces) {
            LetterEquation equation = equationByBits(candidate);
            if (hasSwappableLetters(equation)) {
                return;
            }
            if (candidate.addends == 2) {
                quick = pairCountByBits(candidate);
            } else {
                equation.heaviestFirst =
                    heaviestFirstFor(equation, secondLongestAddend(candidate), candidate.addends);
                quick = countUpToTwo(equation);
            }
        } else if (candidate.addends == 2) {
            quick = pairCountByBits(candidate);
        } else {
            confirm(addends, s, nullptr); // too long for one equation: the engine alone
            return;
        }
        if (quick.solutions == 1) {
            confirm(addends, s, &candidate, &quick);
        }
    }

    // The run letter number of a word's character c, the leading one being 0.
    int letterAt(int word, int c) const {
        const CompiledWord& compiled = m_compiled[static_cast<std::size_t>(word)];
        return compiled
            .letter[static_cast<std::size_t>(compiled.charLetter[static_cast<std::size_t>(c)])];
    }

    // Whether the letters allow two addends of different lengths a sum one character longer
    // than the longer one. That sum starts with the carry out of the top column, a 1, and
    // every column where the longer addend stands alone must carry out too: its digit there
    // is 9 and the sum's is 0. So those characters of the longer addend are one letter, those
    // of the sum below its leading character another, both other than the sum's leading
    // letter, and the 0 leads no word.
    bool carriesOutOfTheTop(int longer, int shorter, int sum) const {
        const int alone = m_compiled[static_cast<std::size_t>(longer)].chars -
                          m_compiled[static_cast<std::size_t>(shorter)].chars;
        const int one = letterAt(sum, 0);
        const int nine = letterAt(longer, 0);
        const int zero = letterAt(sum, 1);
        if (one == nine || one == zero || nine == zero ||
            zero == m_compiled[static_cast<std::size_t>(shorter)].lead) {
            return false;
        }
        for (int c = 1; c < alone; ++c) {
            if (letterAt(longer, c) != nine || letterAt(sum, c + 1) != zero) {
                return false;
            }
        }
        return true;
    }

    // Whether the letters allow a sum as long as the longer of two unequal addends. Where the
    // longer addend stands alone, no carry leaves the top, so from the top down the sum
    // repeats the addend's letters until the first column that takes a carry in (its sum
    // digit is the addend's plus one); every alone column below that one carries out too:
    // the addend's digit is 9 and the sum's 0 there. So those characters of the addend are
    // one letter, those of the sum another, and the 0 leads no word.
    bool followsTheLonger(int longer, int shorter, int sum) const {
        const int alone = m_compiled[static_cast<std::size_t>(longer)].chars -
                          m_compiled[static_cast<std::size_t>(shorter)].chars;
        int c = 0;
        while (c < alone && letterAt(sum, c) == letterAt(longer, c)) {
            ++c;
        }
        if (c + 1 >= alone) {
            return true; // no alone column below the first carry in
        }
        const int nine = letterAt(longer, c + 1);
        const int zero = letterAt(sum, c + 1);
        if (nine == zero || letterAt(longer, c) == nine || letterAt(sum, c) == zero ||
            zero == m_compiled[static_cast<std::size_t>(longer)].lead ||
            zero == m_compiled[static_cast<std::size_t>(shorter)].lead ||
            zero == m_compiled[static_cast<std::size_t>(sum)].lead) {
            return false;
        }
        for (int k = c + 2; k < alone; ++k) {
            if (letterAt(longer, k) != nine || letterAt(sum, k) != zero) {
                return false;
            }
        }
        return true;
    }

    // How many of the heaviest letters the linear count decides before it goes from the units
    // up: the letters of the columns where the longest addend stands alone under the sum
    // (above the second longest, q places long) that keep a weight there; a letter whose
    // places up there cancel (a sum repeating the addend's lead) is left to the columns below.
    // Such a letter weighs at least 10^q less what the lower places add, any other only what
    // they add, which with up to three addends (four words) stays under 10^q / 2: that line
    // tells them apart. With five addends or more the line blurs and two heaviest first do
    // better (bench/README.md has the measurements).
    static int heaviestFirstFor(const LetterEquation& equation, int secondChars, int addends) {
        if (addends > 4) {
            return 2;
        }
        const std::int64_t half = halfPowersOfTen[static_cast<std::size_t>(secondChars)];
        int count = 0;
        for (int i = 0; i < equation.letterCount; ++i) {
            count += std::llabs(equation.weight[static_cast<std::size_t>(i)]) >= half ? 1 : 0;
        }
        return count;
    }

    // The length of the second longest addend (the longest when two share that length).
    static int secondLongestAddend(const Candidate& candidate) {
        int longest = 0;
        int second = 0;
        for (int k = 0; k < candidate.addends; ++k) {
            const int chars = candidate.word[static_cast<std::size_t>(k)]->chars;
            if (chars > longest) {
                second = longest;
                longest = chars;
            } else {
                second = std::max(second, chars);
            }
        }
        return second;
    }

    // The equation's letters are the bits of the candidate's letters in rising order: each
    // word's weights go straight to their bit, with no search for the letter's place.
    LetterEquation equationByBits(const Candidate& candidate) {
        std::uint64_t leading = 0;
        const auto addWord = [&](const CompiledWord& word, std::int64_t sign) {
            for (int i = 0; i < word.letterCount; ++i) {
                m_bitWeight[static_cast<std::size_t>(word.letter[i])] += sign * word.weight[i];
            }
            leading |= std::uint64_t{1} << word.lead;
        };
        for (int k = 0; k < candidate.addends; ++k) {
            addWord(*candidate.word[static_cast<std::size_t>(k)], 1);
        }
        addWord(candidate.sum(), -1);
        LetterEquation equation;
        int count = 0;
        for (std::uint64_t rest = candidate.letters; rest != 0; rest &= rest - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(rest));
            equation.weight[static_cast<std::size_t>(count)] = m_bitWeight[bit];
            equation.leading[static_cast<std::size_t>(count)] = (leading >> bit & 1u) != 0;
            m_bitWeight[bit] = 0;
            ++count;
        }
        equation.letterCount = count;
        return equation;
    }

    // Whether two letters weigh the same in the addition and either both lead a word or
    // neither does. Their digits can then be swapped in any solution to give another, so the
    // solutions come in pairs and the puzzle is never unique: no count need ask.
    static bool hasSwappableLetters(const LetterEquation& equation) {
        // A letter's weight and whether it leads, in one key: weights stay far below 2^62.
        std::array<std::int64_t, maxLetters> key{};
        for (int i = 0; i < equation.letterCount; ++i) {
            key[static_cast<std::size_t>(i)] =
                equation.weight[static_cast<std::size_t>(i)] * 2 +
                static_cast<std::int64_t>(equation.leading[static_cast<std::size_t>(i)]);
        }
        bool same = false;
        for (int a = 0; a < equation.letterCount; ++a) {
            for (int b = a + 1; b < equation.letterCount; ++b) {
                same |= key[static_cast<std::size_t>(a)] == key[static_cast<std::size_t>(b)];
            }
        }
        return same;
    }

    // Two addends are counted column by column (which also takes words too long for one
    // equation), each letter named by its bit: the count gives the digits in the order of the
    // bits, as equationByBits numbers the letters.
    static QuickCount pairCountByBits(const Candidate& candidate) {
        PairAddition addition;
        addition.letters = candidate.letters;
        const auto bits = [&candidate](std::size_t k) {
            const CompiledWord& word = *candidate.word[k];
            return std::span<const std::int8_t>(word.charBit.data(),
                                                static_cast<std::size_t>(word.chars));
        };
        addition.addend[0] = bits(0);
        addition.addend[1] = bits(1);
        addition.sum = bits(2);
        return countPairUpToTwo(addition);
    }

    // The digit text of a candidate's word under the quick count's solution, which gives the
    // digits in the order of the letters' bits.
    static std::string digitText(const CompiledWord& word, std::uint64_t letters,
                                 const QuickCount& quick) {
        std::string text;
        for (int c = 0; c < word.chars; ++c) {
            const int bit = word.charBit[static_cast<std::size_t>(c)];
            const auto place =
                static_cast<std::size_t>(bitCount(letters & ((std::uint64_t{1} << bit) - 1)));
            text.push_back(static_cast<char>('0' + quick.digit[place]));
        }
        return text;
    }

    // Asks the engine, which has the last word on the count and gives the difficulty. When
    // the quick count found the one solution it is the engine's too (both solve the same
    // addition), so the engine need not search a second time to hand it over.
    void confirm(const std::vector<int>& addends, int sum, const Candidate* candidate,
                 const QuickCount* quick = nullptr) {
        GeneratedPuzzle puzzle;
        for (int a : addends) {
            puzzle.addends.push_back(m_words[a].text);
        }
        puzzle.sum = m_words[sum].text;
        const std::vector<std::string> lines = puzzleProblemLines(puzzle);
        EngineOptions engineOptions;
        engineOptions.cancel = m_options.cancel;
        ++m_result.candidatesCounted;
        const CountResult count = countSolutions(lines, 2, engineOptions);
        if (count.cancelled) {
            stopRequested();
            m_result.cancelled = true;
            m_stop = true;
            return;
        }
        if (!count.accepted() || count.count != 1) {
            return;
        }
        puzzle.difficulty = count.nodesVisited;
        if (quick != nullptr) {
            for (int k = 0; k <= candidate->addends; ++k) {
                puzzle.solution.push_back(digitText(*candidate->word[static_cast<std::size_t>(k)],
                                                    candidate->letters, *quick));
            }
        } else {
            forEachSolution(lines, [&](const FoundSolution& found) {
                for (int r = 0; r < found.grid.rowCount; ++r) {
                    puzzle.solution.push_back(rowDigitText(found.grid.rows[r], found.digits));
                }
                return false;
            });
        }
        ++m_result.found;
        if (!m_onPuzzle(puzzle)) {
            m_result.stoppedByCallback = true;
            m_stop = true;
        } else if (m_options.maxPuzzles > 0 && m_result.found >= m_options.maxPuzzles) {
            m_stop = true;
        }
    }

    std::vector<UsableWord> m_words;
    const GeneratorOptions& m_options;
    const PuzzleCallback& m_onPuzzle;
    std::vector<CompiledWord> m_compiled;                    // by position in m_words
    std::vector<std::vector<int>> m_byLength;                // word positions by character count
    std::vector<std::vector<std::uint64_t>> m_masksByLength; // their masks, side by side
    // Each mask bit's weight while an equation is built; all 0 between equations.
    std::array<std::int64_t, 64> m_bitWeight{};
    bool m_masksExact = false; // at most 64 letters: a mask bit is one letter
    // With more than 64, the words of the candidate at hand numbered by its own letters.
    std::array<CompiledWord, maxAddends + 1> m_renumbered;
    std::int64_t m_pairNumber = 0; // pairs of first two addends met so far
    std::int64_t m_totalPairs = 1;
    bool m_stop = false;
    GeneratorResult m_result;
};

void checkOptions(const GeneratorOptions& options) {
    if (options.addends < minAddends || options.addends > maxAddends) {
        throw std::invalid_argument("addends out of range");
    }
    if (options.shardCount < 1 || options.shardIndex < 1 ||
        options.shardIndex > options.shardCount) {
        throw std::invalid_argument("shard out of range");
    }
    if (options.maxPuzzles < 0) {
        throw std::invalid_argument("negative puzzle count");
    }
}

} // namespace

std::vector<std::string> usableWords(std::span<const std::string> words,
                                     const GeneratorOptions& options) {
    std::vector<std::string> texts;
    for (UsableWord& word : prepareWords(words, options)) {
        texts.push_back(std::move(word.text));
    }
    return texts;
}

GeneratorResult generatePuzzles(std::span<const std::string> words, const GeneratorOptions& options,
                                const PuzzleCallback& onPuzzle) {
    checkOptions(options);
    return Generator(prepareWords(words, options), options, onPuzzle).run();
}

std::vector<std::string> puzzleProblemLines(const GeneratedPuzzle& puzzle) {
    std::vector<std::string> lines = puzzle.addends;
    lines.push_back(puzzle.sum);
    return lines;
}

PuzzleInterest puzzleInterest(const GeneratedPuzzle& puzzle) {
    // The one solution gives each letter its own digit: the letters are its distinct digits,
    // and a word's characters are its digits.
    PuzzleInterest interest;
    unsigned digits = 0;
    interest.shortestWord = std::numeric_limits<int>::max();
    for (const std::string& word : puzzle.solution) {
        for (char digit : word) {
            digits |= 1u << (digit - '0');
        }
        const auto chars = static_cast<int>(word.size());
        interest.shortestWord = std::min(interest.shortestWord, chars);
        interest.characters += chars;
    }
    if (puzzle.solution.empty()) {
        interest.shortestWord = 0;
    }
    interest.letters = std::popcount(digits);
    return interest;
}

std::string puzzleText(const GeneratedPuzzle& puzzle) {
    std::string text;
    for (const std::string& word : puzzle.addends) {
        text += word;
        text += ' ';
    }
    return text + puzzle.sum;
}

} // namespace veltrum
