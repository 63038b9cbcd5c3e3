#pragma once
// The About window: the program's name, version and date. It is shown and
// hidden, never recreated; "OK" and the close box only hide it.
#include <QDialog>

#include "ui_Unit3.h"

class TForm_About : public QDialog, public Ui::TForm_About {
    Q_OBJECT

public:
    explicit TForm_About(QWidget* parent = nullptr);

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool LabelsFitted = false;
};

extern TForm_About* Form_About;
