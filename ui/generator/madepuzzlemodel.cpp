/*
 * Presents a growing list of made puzzles to Qt's views, one puzzle a row. Views pull text,
 * tooltips and alignment through data() and headerData(), while append() and clear() change the
 * list and announce it, so attached views and proxies stay in step. Puzzle text is held as CP932
 * bytes and becomes a QString only when a cell is asked for.
 */
#include "madepuzzlemodel.h"

#include "ui/shared/textconversion.h"

namespace veltrum {

QString kindCaption(maker::Kind kind) {
    switch (kind) {
    case maker::Kind::Addition:
        return QStringLiteral("足し算");
    case maker::Kind::Subtraction:
        return QStringLiteral("引き算");
    case maker::Kind::Multiplication:
        return QStringLiteral("掛け算");
    case maker::Kind::Division:
        return QStringLiteral("割り算");
    }
    // Reached only by a value outside the four enumerators; the caption is then empty.
    return {};
}

// A valid parent means a cell, and cells in a table have no children, hence 0.
int MadePuzzleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_puzzles.size());
}

int MadePuzzleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MadePuzzleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const maker::MadePuzzle& p = puzzle(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Number:
            return static_cast<qlonglong>(p.number);
        case Kind:
            return kindCaption(p.computation.kind);
        case Given:
            return p.given;
        case Minimal:
            return p.minimal ? QStringLiteral("○") : QString();
        case Difficulty:
            return static_cast<qlonglong>(p.difficulty);
        case Rows: {
            // The rows with numbers in them; the rules say nothing on one line.
            QStringList rows;
            for (const std::string& line : p.lines) {
                const QString row = fromCp932(line).trimmed();
                // A row made up wholly of U+2500, the horizontal line character, is a rule: its
                // count equals the row's size. Blank rows go too.
                if (!row.isEmpty() && row.count(QChar(0x2500)) != row.size()) {
                    rows << row;
                }
            }
            return rows.join(QStringLiteral(" / "));
        }
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Rows) {
        QStringList rows;
        for (const std::string& line : p.lines) {
            rows << fromCp932(line);
        }
        // The pre element keeps the leading spaces that line the digits up; escaping comes first
        // so that puzzle text can't be read as markup.
        return QStringLiteral("<pre style=\"font-family: IPAGothic\">%1</pre>")
            .arg(rows.join(QLatin1Char('\n')).toHtmlEscaped());
    }
    if (role == Qt::TextAlignmentRole && index.column() != Kind && index.column() != Rows) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant MadePuzzleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return QStringLiteral("番号");
    case Kind:
        return QStringLiteral("種類");
    case Given:
        return QStringLiteral("手がかり");
    case Minimal:
        return QStringLiteral("最小");
    case Difficulty:
        return QStringLiteral("難易度");
    case Rows:
        return QStringLiteral("問題");
    default:
        return {};
    }
}

void MadePuzzleModel::append(const std::vector<maker::MadePuzzle>& puzzles) {
    if (puzzles.empty()) {
        return;
    }
    const int first = rowCount();
    // The last row is inclusive: adding 2 puzzles to 3 announces rows 3 to 4. An empty batch would
    // give a last row before the first, hence the early return.
    beginInsertRows({}, first, first + static_cast<int>(puzzles.size()) - 1);
    m_puzzles.insert(m_puzzles.end(), puzzles.begin(), puzzles.end());
    endInsertRows();
}

void MadePuzzleModel::clear() {
    beginResetModel();
    m_puzzles.clear();
    endResetModel();
}

} // namespace veltrum
