#pragma once

#include "ui_About.h"

#include <QDialog>

// Help > About: the product's name and purpose, the maker's notice and web link.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget *parent = nullptr);

private:
    Ui_Dialog Window;
};
