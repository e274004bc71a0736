#pragma once

#include <QList>

namespace scenarios {

// The frames Qt Quick renders while one is alive, with the time each took by the render loop's own
// timing ("Frame rendered with ... in N ms"). One at a time: it takes the process's message handler.
class RenderedFrames {
public:
    RenderedFrames();
    ~RenderedFrames();
    RenderedFrames(const RenderedFrames&) = delete;
    RenderedFrames& operator=(const RenderedFrames&) = delete;

    int count() const;
    QList<double> milliseconds() const;
};

} // namespace scenarios
