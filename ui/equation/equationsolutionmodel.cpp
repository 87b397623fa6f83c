/*
 * Presents packed solutions to Qt's views as a table with a number column and a text column. A
 * row's digits are unpacked and its line is composed only when a view asks for that cell. reset()
 * must set the puzzle before append() adds rows, because the text of a row is made from both.
 */
#include "equationsolutionmodel.h"

#include "ui/shared/textconversion.h"

namespace veltrum {

std::string withWindowSigns(std::string line) {
    // A solution line holds digits, letters, blanks, brackets and operators only, and no
    // code page 932 trail byte is '*' or '/'.
    std::string shown;
    // Each replaced sign grows by one byte, so up to eight signs fit without another allocation.
    shown.reserve(line.size() + 8);
    for (const char c : line) {
        if (c == '*') {
            shown += "\x81\x7e"; // ×
        } else if (c == '/') {
            shown += "\x81\x80"; // ÷
        } else {
            shown += c;
        }
    }
    return shown;
}

EquationSolutionModel::EquationSolutionModel(QObject* parent) : QAbstractTableModel(parent) {}

void EquationSolutionModel::reset(const equation::Puzzle& puzzle) {
    beginResetModel();
    m_puzzle = puzzle;
    // The store must match the puzzle's unknown count and number base, as the blocks appended
    // later do.
    m_solutions = PackedSolutions(puzzle.unknownCount(), puzzle.rules().base);
    endResetModel();
}

void EquationSolutionModel::clear() {
    beginResetModel();
    m_puzzle.reset();
    m_solutions = PackedSolutions();
    endResetModel();
}

void EquationSolutionModel::append(const PackedSolutions& solutions) {
    // An empty block would give Qt a last row before the first one.
    if (solutions.empty()) {
        return;
    }
    const int first = rowCount();
    // Qt takes the inclusive range before the data changes: 20 solutions added to 100 rows are
    // rows 100 to 119.
    beginInsertRows({}, first, first + static_cast<int>(solutions.size()) - 1);
    m_solutions.append(solutions);
    endInsertRows();
}

equation::Assignment EquationSolutionModel::digits(int row) const {
    equation::Assignment digits;
    m_solutions.unpack(static_cast<std::size_t>(row), digits);
    return digits;
}

// Needs a puzzle and an existing row; neither is checked here.
std::vector<std::string> EquationSolutionModel::printedRows(int row) const {
    std::vector<std::string> rows = equation::solutionRows(*m_puzzle, digits(row));
    for (std::string& printed : rows) {
        printed = withWindowSigns(std::move(printed));
    }
    return rows;
}

int EquationSolutionModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, which is a cell, has no rows beneath it.
    return parent.isValid() ? 0 : static_cast<int>(m_solutions.size());
}

int EquationSolutionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EquationSolutionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return index.column() == NumberColumn ? int(Qt::AlignRight | Qt::AlignVCenter)
                                              : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (index.column() == NumberColumn) {
        // Numbers shown start at 1, so row 0 reads 1.
        return index.row() + 1;
    }
    // The scratch digits are shared by all calls, so data() must not run on two threads at once.
    // The signs are replaced while the line is still code page 932, before the conversion for Qt.
    m_solutions.unpack(static_cast<std::size_t>(index.row()), m_scratch);
    return fromCp932(withWindowSigns(equation::solutionLine(*m_puzzle, m_scratch)));
}

QVariant EquationSolutionModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == NumberColumn ? QStringLiteral("番号") : QStringLiteral("解");
}

} // namespace veltrum
