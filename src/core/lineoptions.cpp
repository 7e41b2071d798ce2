#include "lineoptions.h"

#include "constant.h"
#include "numbertext.h"

namespace LineOptions {

const QStringList frameNames = {"N81", "N82", "E81", "E82", "O81", "O82"};

std::optional<int> deviceId(const QString &text)
{
    const auto id = NumberText::digits(text, 10, 247);
    return id && *id >= 1 ? std::optional<int>(int(*id)) : std::nullopt;
}

std::optional<int> baudRateIndex(const QString &text)
{
    const auto rate = NumberText::digits(text, 10, quint32(Constant::baudRate.last()));
    const int index = rate ? Constant::baudRate.indexOf(int(*rate)) : -1;
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

std::optional<int> dataFrameIndex(const QString &text)
{
    const int named = frameNames.indexOf(text.toUpper());
    if (named >= 0)
        return named;
    const auto index = NumberText::digits(text, 10, quint32(frameNames.size() - 1));
    return index ? std::optional<int>(int(*index)) : std::nullopt;
}

} // namespace LineOptions
