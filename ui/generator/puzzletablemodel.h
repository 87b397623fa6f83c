// The puzzles a generator run found, as a table: number (in the order found), the puzzle, its
// solution, how interesting it is (puzzleInterest: letters, shortest word, characters) and its
// difficulty (the nodes of the engine's count), and its grade (初級 .. 難問, by the steps a
// person needs, deduction.h). Under sortRole every column gives a value that sorts as the column
// means: numbers by value, the interest by its measure.
#pragma once

#include "generator/puzzlegenerator.h"

#include <QAbstractTableModel>

#include <vector>

namespace veltrum {

class PuzzleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Puzzle, Solution, Interest, Difficulty, Grade, ColumnCount };
    static constexpr int sortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // grades[i], a deduction::Grade, is that of puzzles[i].
    void append(const std::vector<GeneratedPuzzle>& puzzles, const std::vector<int>& grades);
    void clear();
    const GeneratedPuzzle& puzzle(int row) const {
        return m_puzzles.at(static_cast<std::size_t>(row));
    }

private:
    std::vector<GeneratedPuzzle> m_puzzles;
    std::vector<int> m_grades;
};

} // namespace veltrum
