#include "formfont.h"

#include <QFont>

void substituteFormFont()
{
    QFont::insertSubstitutions("Segoe UI", {"Selawik", "Liberation Sans", "Arial", "Nimbus Sans"});
}
