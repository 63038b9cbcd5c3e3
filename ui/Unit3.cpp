#include "ui/Unit3.h"

#include "ui/AutoSize.h"

TForm_About* Form_About = nullptr;

TForm_About::TForm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    FitLabelsToText(this);
    setFixedSize(size());
    move(244, 257);
    connect(Button1, &QPushButton::clicked, this, &TForm_About::Button1Click);
}

void TForm_About::Button1Click()
{
    hide();
}
