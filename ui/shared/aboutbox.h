// The about box: product name, version, the maker's notice and a picture, closed by OK.
#pragma once

#include <QDialog>

class QLabel;

namespace veltrum {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(); // sets the version label, once

    QLabel* m_version = nullptr;
};

} // namespace veltrum
