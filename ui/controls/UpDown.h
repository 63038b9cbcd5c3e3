// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Up-down arrows attached to an edit. A click starts from the number the edit
// shows when it parses (clamped into the range), otherwise from the spinner's
// own position, steps to the next whole position without wrapping round (from
// a fraction to the whole number beyond it), and writes
// the new position into the edit as text, which fires the edit's change
// handler as typing would. The Up and Down keys in the edit and the mouse
// wheel over the edit or the arrows step the same way, one step a notch.
#include <QWidget>

class QAccessibleInterface;
class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ Minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ Maximum WRITE setMaximum)
    Q_PROPERTY(int position READ Position WRITE setPosition)

public:
    explicit UpDown(QWidget* parent = nullptr);

    void Attach(QLineEdit* edit);

    int Minimum() const { return Min; }
    int Maximum() const { return Max; }
    int Position() const { return Pos; }
    // Named as uic calls them for the properties above.
    void setMinimum(int value) { Min = value; }
    void setMaximum(int value) { Max = value; }
    void setPosition(int value) { Pos = value; }

    // What a click on the upper and the lower arrow does.
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

    QToolButton* UpButton() const { return Up; }
    QToolButton* DownButton() const { return Down; }
    QLineEdit* Buddy() const { return Edit; }
    // The number a step starts from: the edit's, or the spinner's position.
    double Value() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int delta);
    void Turn(QWheelEvent* event);

    QLineEdit* Edit = nullptr;
    QToolButton* Up;
    QToolButton* Down;
    int Min = 0;
    int Max = 100;
    int Pos = 0;
    // Wheel turn not yet worth a whole step (fine-grained wheels, touchpads).
    int PendingWheel = 0;
};

// For a screen reader a spinner is a spin box whose value is its edit's
// number, announced as it changes; its arrows say what they do. Made by the
// program's accessibility factory for the class name "UpDown".
QAccessibleInterface* UpDownAccessibleInterface(QObject* object);
