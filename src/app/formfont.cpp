#include "formfont.h"

#include <QFont>
#include <QStringList>

void substituteFormFont()
{
    QFont::insertSubstitutions("Segoe UI", {"Selawik", "Liberation Sans", "Arial", "Nimbus Sans"});
}
