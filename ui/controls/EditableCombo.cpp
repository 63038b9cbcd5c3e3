#include "ui/controls/EditableCombo.h"

#include <QLineEdit>

EditableCombo::EditableCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text is never added to the list nor completed into an item.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, &EditableCombo::ItemChosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &EditableCombo::TextTyped);
}

void EditableCombo::ItemChosen()
{
    Typed = false;
    emit Changed();
}

void EditableCombo::TextTyped()
{
    Typed = true;
    emit Changed();
}
