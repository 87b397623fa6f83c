// The puzzles a maker run made, as a table: number, kind, digits given, whether minimal, the
// difficulty, and the puzzle's rows in one line. Numbers are numbers, so a sort proxy orders
// them by value.
#pragma once

#include "maker/maker.h"

#include <QAbstractTableModel>

#include <vector>

namespace veltrum {

class MadePuzzleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Kind, Given, Minimal, Difficulty, Rows, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void append(const std::vector<maker::MadePuzzle>& puzzles);
    void clear();
    const std::vector<maker::MadePuzzle>& puzzles() const { return m_puzzles; }
    const maker::MadePuzzle& puzzle(int row) const {
        return m_puzzles.at(static_cast<std::size_t>(row));
    }

private:
    std::vector<maker::MadePuzzle> m_puzzles;
};

// The name of a kind as the window shows it: 足し算, 引き算, 掛け算, 割り算.
QString kindCaption(maker::Kind kind);

} // namespace veltrum
