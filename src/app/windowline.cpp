#include "windowline.h"

void WindowLine::setOptions(const LineOptions &options)
{
    current = options.bounded();
    for (ModbusLine *line : qAsConst(kept))
        line->setOptions(current);
}

void WindowLine::fit(ModbusLine &line)
{
    line.setOptions(current);
    line.setTap(&lineTap);
}

void WindowLine::keep(ModbusLine &line)
{
    fit(line);
    kept.append(&line);
}
