#include <QApplication>
#include <gtest/gtest.h>

// The timers hand their ticks to this thread's event loop, and the ruler is a widget.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
