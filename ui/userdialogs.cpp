#include "userdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace veltrum {

std::optional<QString> SystemDialogs::chooseFile(QWidget* parent, FileDialog dialog) {
    // No title, filter or default extension: the name is used exactly as chosen, and saving
    // over an existing file asks nothing.
    const QString path = dialog == FileDialog::OpenDialog1
                             ? QFileDialog::getOpenFileName(parent)
                             : QFileDialog::getSaveFileName(parent, {}, {}, {}, nullptr,
                                                            QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

void SystemDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void SystemDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, applicationTitle(), text);
}

QString applicationTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Veltrum") : name;
}

} // namespace veltrum
