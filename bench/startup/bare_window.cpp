// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up figures: the least a Qt Widgets program does
// to show a window of the main window's size. With --label the window also
// shows one line of text, which is what first loads the font database.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(848, 530);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Точек"), &window))->move(8, 408);
    window.show();
    return QApplication::exec();
}
