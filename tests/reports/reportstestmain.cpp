#include <gtest/gtest.h>

#include <QApplication>

#include "shell/entertab.h"

// The forms need a GUI application (offscreen in the tests), with the shell's Enter moving on
// from edit boxes as it does in the program.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::InstalarEnterATab();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
