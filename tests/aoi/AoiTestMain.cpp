#include <QGuiApplication>

#include <gtest/gtest.h>

// Labels are drawn with a font, which needs an application object.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
