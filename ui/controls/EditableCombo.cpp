// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/EditableCombo.h"

#include <QLineEdit>

EditableCombo::EditableCombo(QWidget* parent) : QComboBox(parent)
{
    // When typing ends (Return, leaving the box), QComboBox looks the text up
    // among the items and, on an exact match, selects that item as if it had
    // been chosen. Typed text must select nothing, whatever it says, so the
    // box's own line edit is bracketed by two handlers of ours: the first
    // runs before QComboBox's lookup, the second after it.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    connect(edit, &QLineEdit::editingFinished, this, [this] { FinishingTyping = true; });
    setLineEdit(edit);
    connect(edit, &QLineEdit::editingFinished, this, [this] { FinishingTyping = false; });
    // Typed text is never added to the list nor completed into an item.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, &EditableCombo::ItemChosen);
    connect(edit, &QLineEdit::textEdited, this, &EditableCombo::TextTyped);
}

void EditableCombo::ItemChosen()
{
    if (FinishingTyping)
        return;
    Typed = false;
    emit Changed();
}

void EditableCombo::TextTyped()
{
    Typed = true;
    emit Changed();
}
