#pragma once

#include <QByteArray>

#include <cstdio>
#include <functional>

// What a writer made for a stream (the CSV writers of the eye data) as bytes,
// so that a file of it can be written whole under a temporary name.
class TStreamText
{
public:
    // Throws std::runtime_error when the memory runs out.
    static QByteArray Of(const std::function<void(std::FILE* out)>& write);
};
