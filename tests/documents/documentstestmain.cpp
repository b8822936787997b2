#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/reportpage.h"

// The layouts measure text, which needs a GUI application (offscreen in the tests).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    report::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
