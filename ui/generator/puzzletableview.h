// The table a page of the 作問 window lists its puzzles in: whole rows selected one at a time,
// one line of text a row, sorted by any column, read only.
#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace veltrum {

QTableView* puzzleTableView(const QString& objectName, QAbstractItemModel* model, QWidget* parent);

} // namespace veltrum
