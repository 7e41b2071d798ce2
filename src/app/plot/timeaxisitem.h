#pragma once

#include <qcustomplot.h>

// The bottom axis's ticker: ticks on whole seconds, minutes, hours or days of the local clock,
// about as many as on a numeric axis, each labelled with the local time int2dt(value) as
// "MM/dd HH:mm:ss".
class TimeAxisItem : public QCPAxisTicker
{
public:
    TimeAxisItem();
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

protected:
    double getTickStep(const QCPRange &range) override;
};
