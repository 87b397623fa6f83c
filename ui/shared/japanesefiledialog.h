// The file dialog the windows run: Qt's own, the same on every desktop, with every word of it
// in Japanese and its columns wide enough for what they show.
//
// Qt's translations name the controls, but its file list writes sizes, dates and the type of a
// folder in the system's locale ("2 bytes", "19 Dec 2026", "Folder"); the list is shown here
// through a model that writes them in Japanese.
#pragma once

#include <QFileDialog>
#include <QIdentityProxyModel>

namespace veltrum {

// The file list's size, type and date columns in Japanese, over Qt's file system model.
class JapaneseFileDetails : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// An open or save dialog in `folder`, set up as above; it asks nothing about an existing file.
void setUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& folder);

} // namespace veltrum
