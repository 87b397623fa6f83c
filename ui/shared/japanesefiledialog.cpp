/*
 * Prepares a caller's QFileDialog so that its details list reads in Japanese. setUpFileDialog
 * selects Qt's own widget dialog, puts JapaneseFileDetails between the file system model and the
 * views, then sizes the columns, the splitter and the window from the measured widths of sample
 * texts. The proxy changes display text only; file names, the types of ordinary files and the
 * other roles come through from the source model.
 */
#include "japanesefiledialog.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace veltrum {
namespace {

// QFileSystemModel's columns.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

const QLocale japanese(QLocale::Japanese, QLocale::Japan);

// Below 1024 the exact count is shown, so 1023 stays 1023 bytes. From there on units grow in steps
// of 1024 with one decimal, so 1536 shows as 1.5 in the kilobyte unit.
QString sizeText(qint64 bytes) {
    if (bytes < 1024) {
        return QStringLiteral("%1 バイト").arg(bytes);
    }
    return japanese.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString dateText(const QDateTime& modified) {
    return modified.isValid() ? modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

// Widths that hold the longest text a column shows, and a margin for the sort mark.
int columnWidth(const QFontMetrics& metrics, const QString& widest) {
    return metrics.horizontalAdvance(widest) + 3 * metrics.averageCharWidth() + 8;
}

} // namespace

QVariant JapaneseFileDetails::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || index.column() == NameColumn) {
        return QIdentityProxyModel::data(index, role);
    }
    // The file model's own queries accept only its own indexes, so the proxy's index has to be
    // mapped first.
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
    case SizeColumn:
        return files->isDir(file) ? QString() : sizeText(files->size(file));
    case TypeColumn:
        return files->isDir(file) ? QStringLiteral("フォルダー")
                                  : QIdentityProxyModel::data(index, role);
    case DateColumn:
        return dateText(files->lastModified(file));
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void setUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& folder) {
    // Set before everything else: a native dialog would ignore the proxy model and have none of
    // the child widgets looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(folder);
    dialog.setProxyModel(new JapaneseFileDetails(&dialog));

    const QFontMetrics metrics(dialog.font());
    const int size = columnWidth(metrics, QStringLiteral("1023.9 KB"));
    const int type = columnWidth(metrics, QStringLiteral("平文テキストドキュメント"));
    const int date = columnWidth(metrics, QStringLiteral("2026/12/31 23:59"));
    const int name = columnWidth(metrics, QStringLiteral("とても長い名前の問題ファイル.txt"));
    // This name and "splitter" belong to the inside of Qt's dialog, not to its public interface,
    // so a failed lookup just skips the sizing.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        // With the last section no longer stretching, the name column alone takes up spare width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        header->resizeSection(SizeColumn, size);
        header->resizeSection(TypeColumn, type);
        header->resizeSection(DateColumn, date);
    }
    const int places = columnWidth(metrics, QStringLiteral("コンピューター"));
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
        splitter->setSizes({places, name + size + type + date});
    }
    QSize wanted(places + name + size + type + date + 60, 28 * metrics.height());
    if (const QScreen* screen = dialog.screen()) {
        // Caps the dialog at nine tenths of the free screen area, so 1920 by 1080 allows at most
        // 1728 by 972.
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    dialog.resize(wanted);
}

} // namespace veltrum
