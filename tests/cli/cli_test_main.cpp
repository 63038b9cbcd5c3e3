// SPDX-License-Identifier: GPL-3.0-or-later
// QProcess and QSaveFile want an application object; no display is needed.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
