#include "about.h"

About::About(QWidget *parent) : QDialog(parent)
{
    Window.setupUi(this);
    // Only a close button on the title bar: no help button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    connect(Window.btn_ok, &QPushButton::clicked, this, &QDialog::close);
}
