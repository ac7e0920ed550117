#pragma once

#include <functional>

class QObject;

// A notification whose handler receives the object that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
