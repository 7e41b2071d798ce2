#pragma once

#include <QColor>
#include <QPalette>
#include <utility>

// A dark desktop's palette, as a dark theme of the Fusion style has it: light text on dark
// windows and fields. For the theme test and the screenshot tool.
inline QPalette darkPalette()
{
    QPalette palette;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 30);
    const QColor text(230, 230, 230);
    for (const auto &[role, colour] : {std::pair{QPalette::Window, window},
                                       {QPalette::WindowText, text},
                                       {QPalette::Base, base},
                                       {QPalette::AlternateBase, window},
                                       {QPalette::Text, text},
                                       {QPalette::Button, window},
                                       {QPalette::ButtonText, text},
                                       {QPalette::ToolTipBase, base},
                                       {QPalette::ToolTipText, text},
                                       {QPalette::BrightText, QColor(255, 80, 80)},
                                       {QPalette::Highlight, QColor(42, 130, 218)},
                                       {QPalette::HighlightedText, QColor(0, 0, 0)},
                                       {QPalette::Link, QColor(100, 170, 255)}})
        palette.setColor(role, colour);
    const QColor disabled(130, 130, 130);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}
