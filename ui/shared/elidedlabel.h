// A one-line label that shows as much of its text as its width holds, cut with "…", and the
// whole text in its tooltip when it is cut.
#pragma once

#include <QLabel>

namespace veltrum {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // The text as given, whatever is shown of it.
    const QString& fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace veltrum
