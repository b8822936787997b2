#include <gtest/gtest.h>

#include <QApplication>

// The forms need a GUI application (offscreen in the tests).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
