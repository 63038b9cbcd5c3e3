#include "ui/Unit3.h"

#include "ui/AutoSize.h"

TForm_About* Form_About = nullptr;

TForm_About::TForm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    setFixedSize(size());
    move(244, 257);
    connect(Button1, &QPushButton::clicked, this, &TForm_About::Button1Click);
}

// The window starts hidden and most runs never show it: its labels are
// measured, which loads their fonts, only when it is first shown.
void TForm_About::showEvent(QShowEvent* event)
{
    if (!LabelsFitted) {
        FitLabelsToText(this);
        LabelsFitted = true;
    }
    QDialog::showEvent(event);
}

void TForm_About::Button1Click()
{
    hide();
}
