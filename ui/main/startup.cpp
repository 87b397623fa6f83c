#include "startup.h"

#include "mainwindow.h"
#include "ui/shared/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace veltrum {

void startApplication(QApplication& app) {
    // The name, not the display name: Qt appends a display name to every window title, and
    // the titles are to read exactly as the window gives them.
    QApplication::setApplicationName(QStringLiteral("Veltrum"));
    QApplication::setOrganizationName(QStringLiteral("Veltrum"));
    QApplication::setDesktopFileName(QStringLiteral("veltrum"));
    QApplication::setWindowIcon(applicationIcon());
    fonts::installSubstitutes();
    // The interface is Japanese whatever the user's locale, Qt's own dialogs included.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    loadQtTranslations(app);
}

bool loadQtTranslations(QCoreApplication& app, const QString& folder) {
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), from)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace veltrum
