#include "files/valuetext.h"

#include <cmath>

QString valueText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("--");
    return QString::asprintf(std::fabs(value) < 1e6 ? "%.2f" : "%.2e", value);
}
