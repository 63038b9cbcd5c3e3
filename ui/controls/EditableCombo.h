// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drop-down list whose text the user may also type. Choosing an item
// selects it; typing leaves no item selected (ItemIndex -1) until an item is
// chosen again, even when the typed text reads exactly like an item. A plain
// QComboBox tracks neither: it keeps its current index while edited and
// picks the matching item when the typing ends. Changed fires on both, as
// the window's change handler expects.
#include <QComboBox>

class EditableCombo : public QComboBox {
    Q_OBJECT

public:
    explicit EditableCombo(QWidget* parent = nullptr);

    int ItemIndex() const { return Typed ? -1 : currentIndex(); }

signals:
    void Changed();

private:
    void ItemChosen();
    void TextTyped();

    bool Typed = false;
    bool FinishingTyping = false;
};
