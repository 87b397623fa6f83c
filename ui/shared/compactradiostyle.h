// The application's own style with a smaller radio indicator set closer to its text, for the
// output-mode box, which holds two items side by side in 94 pixels: drawn by the same style as
// every other control of the window, only smaller.
#pragma once

#include <QProxyStyle>

namespace veltrum {

class CompactRadioStyle : public QProxyStyle {
    Q_OBJECT
public:
    CompactRadioStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace veltrum
