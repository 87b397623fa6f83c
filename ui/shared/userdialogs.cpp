#include "userdialogs.h"

#include "japanesefiledialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace veltrum {

namespace {

const QString lastFolderKey = QStringLiteral("FileDialogs/LastFolder");

} // namespace

std::optional<QString> SystemDialogs::chooseFile(QWidget* parent, FileDialog dialog) {
    // No title, filter or default extension: the name is used exactly as chosen. The dialog
    // asks nothing about an existing file: the command asks, and only when it would replace it
    // (an appended report asks nothing).
    QFileDialog box(parent);
    setUpFileDialog(
        box, dialog == FileDialog::OpenDialog1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave,
        startFolder());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = box.selectedFiles().front();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolderOf(path);
    return path;
}

QString SystemDialogs::startFolder() {
    const QString remembered = QSettings().value(lastFolderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        return remembered;
    }
    return QDir::currentPath();
}

void SystemDialogs::rememberFolderOf(const QString& chosenFile) {
    QSettings settings;
    settings.setValue(lastFolderKey, QFileInfo(chosenFile).absolutePath());
}

void SystemDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool SystemDialogs::askYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Worded here, so that the answers read in Japanese even without Qt's translations.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SystemDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, applicationTitle(), text);
}

QString applicationTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Veltrum") : name;
}

} // namespace veltrum
