#include "ui/controls/FlatEdit.h"

FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral(
        "FlatEdit { border: 1px solid #000000; background: #ffffff; padding: 0px 1px; }"));
}
