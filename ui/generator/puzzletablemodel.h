// The puzzles a generator run found, as a table: number (in the order found), the puzzle, its
// solution and its difficulty. Numbers and difficulties are numbers, so a sort proxy orders
// them by value.
#pragma once

#include "generator/puzzlegenerator.h"

#include <QAbstractTableModel>

#include <vector>

namespace veltrum {

class PuzzleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Puzzle, Solution, Difficulty, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void append(const std::vector<GeneratedPuzzle>& puzzles);
    void clear();
    const GeneratedPuzzle& puzzle(int row) const {
        return m_puzzles.at(static_cast<std::size_t>(row));
    }

private:
    std::vector<GeneratedPuzzle> m_puzzles;
};

} // namespace veltrum
