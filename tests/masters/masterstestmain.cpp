#include <gtest/gtest.h>

#include <QApplication>

// The forms need a GUI application: offscreen in the tests, or the X display a person runs
// one on to look at its windows (QT_QPA_PLATFORM=xcb).
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
