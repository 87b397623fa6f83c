#include "compactradiostyle.h"

#include <QApplication>

namespace veltrum {

// A style of the application's style's name: a proxy takes ownership of its base, so it cannot
// share the application's own instance.
CompactRadioStyle::CompactRadioStyle() : QProxyStyle(QApplication::style()->name()) {}

int CompactRadioStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                   const QWidget* widget) const {
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 12;
    case PM_RadioButtonLabelSpacing:
        return 3;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace veltrum
