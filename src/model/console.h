#pragma once

#include <QString>

#include <functional>

namespace model {

// The plain console line of the model's readers: no levels, one write per line. Tests install a sink.
class Console {
public:
    static void print(const QString& line);
    // Replaces where lines go; an empty function restores standard output.
    static void setSink(std::function<void(const QString&)> sink);
};

} // namespace model
