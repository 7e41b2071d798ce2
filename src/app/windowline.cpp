#include "windowline.h"

void WindowLine::setOptions(const LineOptions &options)
{
    current = options.bounded();
    for (LineClient *line : qAsConst(kept))
        line->setOptions(current);
}

void WindowLine::fit(LineClient &line)
{
    line.setOptions(current);
    line.setTap(&lineTap);
}

void WindowLine::keep(LineClient &line)
{
    fit(line);
    kept.append(&line);
}
