#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

// The control that `parent` names `name`, as a test reaches a dialog's private
// controls; a failure when there is none.
template <typename T> T* Control(const QObject& parent, const char* name)
{
    T* control = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}
