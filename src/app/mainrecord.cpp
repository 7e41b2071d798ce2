#include "constant.h"
#include "main.h"

void Main::timeInterval(int value)
{
    interval = Constant::logInterval.at(value);
    saveCount = 0;
    // The actions form no exclusive group: picking the checked one again has just unchecked it.
    for (QAction *action : qAsConst(logIntervalArray))
        action->setChecked(false);
    logIntervalArray.at(value)->setChecked(true);
}

void Main::on_menuSave_record_triggered()
{
    if (!connectFlag)
        return;
}
