// The solutions of an equation puzzle as a table: the number and the solution's line.
//
// Rows are kept packed (PackedSolutions) and a row's text is made only when a view asks for
// it, so the list can hold millions of solutions without building them up front.
#pragma once

#include "equation/engine.h"
#include "packedsolutions.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

namespace veltrum {

// A solution line (code page 932) with the signs the window shows: × and ÷ for the ASCII * and
// / that the command line and the saved file keep.
std::string withWindowSigns(std::string line);

class EquationSolutionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, SolutionColumn, ColumnCount };

    explicit EquationSolutionModel(QObject* parent = nullptr);

    // Empties the list and makes `puzzle` the one whose solutions follow.
    void reset(const equation::Puzzle& puzzle);
    // Empties the list and forgets the puzzle.
    void clear();
    // Appends a block of solutions of the current puzzle, in their order.
    void append(const PackedSolutions& solutions);

    const std::optional<equation::Puzzle>& puzzle() const { return m_puzzle; }
    const PackedSolutions& solutions() const { return m_solutions; }
    // The digits of the solution in `row`.
    equation::Assignment digits(int row) const;
    // The solution in `row` as printed (code page 932) with the window's signs: the layout's
    // rows, or one row per equation.
    std::vector<std::string> printedRows(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::optional<equation::Puzzle> m_puzzle;
    PackedSolutions m_solutions;
    mutable equation::Assignment m_scratch; // unpacked digits of the row being drawn
};

} // namespace veltrum
