/*
 * Keeps the found puzzles and their grades in two parallel vectors, where row i of the table is
 * entry i of both, and turns them into cells on demand. append adds rows at the end and clear
 * empties both vectors, each telling the views through the model's begin and end calls. data
 * answers two kinds of question from the same row: the text to show, and under sortRole a value
 * that compares correctly. Words, messages and grade names are held in code page 932 and converted
 * as they are read.
 */
#include "puzzletablemodel.h"

#include "deduction/deduction.h"
#include "ui/shared/textconversion.h"

#include "files/generatedproblem.h"
#include "ui/shared/textconversion.h"

namespace veltrum {
namespace {

// "すいか + めろん = ぶどう"
QString puzzleWords(const GeneratedPuzzle& puzzle) {
    QString text;
    for (std::size_t i = 0; i < puzzle.addends.size(); ++i) {
        if (i > 0) {
            text += QStringLiteral(" + ");
        }
        text += fromCp932(puzzle.addends[i]);
    }
    return text + QStringLiteral(" = ") + fromCp932(puzzle.sum);
}

// One number that orders as the measure does: each part stays far below the next one's step.
qlonglong interestKey(const PuzzleInterest& interest) {
    // Letters weigh most, then the shortest word, then the characters. 7 letters, shortest word 3
    // and 12 characters give 7003012, below the 8002010 of 8, 2 and 10. The order holds while the
    // two lower parts stay under 1000.
    return (static_cast<qlonglong>(interest.letters) * 1000 + interest.shortestWord) * 1000 +
           interest.characters;
}

} // namespace

int PuzzleTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none; columnCount follows the same rule.
    return parent.isValid() ? 0 : static_cast<int>(m_puzzles.size());
}

int PuzzleTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PuzzleTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const GeneratedPuzzle& p = puzzle(index.row());
    // Interest and Grade need a sort value of their own: as text, "10 / 2 / 9" would come before
    // "9 / 3 / 12", and grade names would sort by their characters instead of by level. The other
    // columns fall through to the display value, which for Number and Difficulty is already a
    // number and so sorts by value.
    if (role == sortRole) {
        if (index.column() == Interest) {
            return interestKey(puzzleInterest(p));
        }
        if (index.column() == Grade) {
            return m_grades.at(static_cast<std::size_t>(index.row()));
        }
        role = Qt::DisplayRole;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Number:
            return index.row() + 1;
        case Puzzle:
            return puzzleWords(p);
        case Solution:
            return QString::fromStdString(solutionLine(p));
        case Interest: {
            const PuzzleInterest interest = puzzleInterest(p);
            return QStringLiteral("%1 / %2 / %3")
                .arg(interest.letters)
                .arg(interest.shortestWord)
                .arg(interest.characters);
        }
        case Difficulty:
            // Given as a number, not as text, because sorting uses this value too.
            return static_cast<qlonglong>(p.difficulty);
        case Grade:
            return fromCp932(deduction::gradeName(
                static_cast<deduction::Grade>(m_grades.at(static_cast<std::size_t>(index.row())))));
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == Number || index.column() == Interest || index.column() == Difficulty)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant PuzzleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Grade) {
        return QStringLiteral("人が筋道を立てて解くときにいちばん難しい手順と場合分けの数から"
                              "決めた級。初級・中級は場合分けなしで解けます。");
    }
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Interest) {
        return QStringLiteral("使う文字の数 / いちばん短い語の字数 / 全部の字数。"
                              "この順に比べて、多いほど面白い問題とします。");
    }
    // The column titles below are for horizontal display only; row headers and other roles get the
    // base class's answer.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return QStringLiteral("番号");
    case Puzzle:
        return QStringLiteral("問題");
    case Solution:
        return QStringLiteral("解");
    case Interest:
        return QStringLiteral("面白さ");
    case Difficulty:
        return QStringLiteral("難易度");
    case Grade:
        return QStringLiteral("級");
    default:
        return {};
    }
}

void PuzzleTableModel::append(const std::vector<GeneratedPuzzle>& puzzles,
                              const std::vector<int>& grades) {
    // With nothing to add, the last row passed to beginInsertRows would lie before the first,
    // which Qt does not allow.
    if (puzzles.empty()) {
        return;
    }
    const int first = rowCount();
    // The last row is inclusive: 3 puzzles added to 5 become rows 5 to 7.
    beginInsertRows({}, first, first + static_cast<int>(puzzles.size()) - 1);
    m_puzzles.insert(m_puzzles.end(), puzzles.begin(), puzzles.end());
    m_grades.insert(m_grades.end(), grades.begin(), grades.end());
    // Keeps both vectors the same length, as data looks up a grade for any row. Puzzles without a
    // grade count as Expert, and surplus grades are cut off: 3 puzzles given with 1 grade leave
    // the last two as Expert.
    m_grades.resize(m_puzzles.size(), static_cast<int>(deduction::Grade::Expert));
    endInsertRows();
}

void PuzzleTableModel::clear() {
    // A reset makes views drop their selection and every index they hold into the old rows.
    beginResetModel();
    m_puzzles.clear();
    m_grades.clear();
    endResetModel();
}

} // namespace veltrum
