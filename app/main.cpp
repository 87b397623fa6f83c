// Starts the application, creates the main window (with its hidden about box) and runs the
// message loop until the window is closed. The program always ends with exit code 0.
#include "ui/main/mainwindow.h"
#include "ui/main/startup.h"
#include "ui/shared/exceptionmessage.h"
#include "ui/shared/userdialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    try {
        veltrum::startApplication(app);

        veltrum::TForm1 Form1;
        Form1.show();
        QApplication::exec();
    } catch (...) {
        veltrum::SystemDialogs().showError(nullptr,
                                           veltrum::exceptionMessage(std::current_exception()));
    }
    return 0;
}
